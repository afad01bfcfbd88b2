// Colour arithmetic of the drawing helpers that game logic also needs
// (team colours are derived when a stage is set up), kept free of GL.
#pragma once

// Each output becomes its input component + Delta, clamped to 0..1.
void AddClampColor(double& r, double& g, double& b, double r0, double g0, double b0, double delta);
