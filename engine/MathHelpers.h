// Small numeric routines shared by the drawing code and the world.
#pragma once

// Divides V[0..2] by their length (a zero vector stays as it is).
void NormalizeVector(float* v);

// N[0..2] becomes the normalised cross product A x B.
void CalcNormal(const float* a, const float* b, float* n);

// 0 for 0 and for arguments without a real root, else the square root.
double SafeSqrt(double x);

// Heading of the planar vector (A, B) in [0, 360): 0 points to -Y, 90 to +X.
double AngleOf(double a, double b);

double RunningAverage(int n, double oldAverage, double newValue);

// Moves Angle toward Target by 2 * Step degrees on the shorter side, snapping
// onto Target when it would pass it, then wraps once into [0, 360).
void TurnTowards(double& angle, double target, double step);

// A - Trunc(A / B) * B: the remainder with the sign of A.
double FloatMod(double a, double b);

double Distance2D(double x1, double y1, double x2, double y2);

// Scales (X, Y) down to MaxLength when it is longer.
void ClampLength2D(double& x, double& y, double maxLength);
