/*
 * Works out lengths, headings and small turns on plain floats and doubles, keeping no state
 * between calls. Planar lengths go through one guarded square root, and turning compares headings
 * in whole degrees while moving them in fractions.
 */
#include "MathHelpers.h"

#include "NumericRules.h"

#include <cmath>
#include <numbers>

void NormalizeVector(float* v)
{
    // Widened to double before squaring, so large float components do not overflow.
    double len = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                           static_cast<double>(v[2]) * v[2]);
    if (len == 0)
        len = 1;
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(v[i] / len);
}

void CalcNormal(const float* a, const float* b, float* n)
{
    float c[3] = {
        a[1] * b[2] - b[1] * a[2],
        a[2] * b[0] - b[2] * a[0],
        a[0] * b[1] - b[0] * a[1],
    };
    // The product is built in a local array, so N may be the same memory as A or B.
    NormalizeVector(c);
    for (int i = 0; i < 3; ++i)
        n[i] = c[i];
}

double SafeSqrt(double x)
{
    if (x == 0)
        return 0;
    // A negative or NaN argument (rounding noise in a length) counts as 0.
    if (!(x > 0))
        return 0;
    return std::sqrt(x);
}

double AngleOf(double a, double b)
{
    const double degrees = 180.0 / std::numbers::pi;
    // The arctangent spans -90 to 90, so the two offsets cover the right and left halves: (1, 1)
    // gives 90 + 45 = 135 and (-1, 1) gives 270 - 45 = 225. A = 0 is split off below because B / A
    // would divide by zero.
    if (a > 0)
        return 90.0 + std::atan(b / a) * degrees;
    if (a < 0)
        return 270.0 + std::atan(b / a) * degrees;
    return b > 0 ? 180.0 : 0.0;
}

double RunningAverage(int n, double oldAverage, double newValue)
{
    // N is how many values the old average already holds: with N = 3, average 4 and new value 8
    // the result is 20 / 4 = 5.
    return (n * oldAverage + newValue) / (n + 1);
}

namespace {

// The angle between two headings rounded to whole degrees, in 0..359
// (for headings in [0, 360)).
int64_t AheadBy(double angle, double target) { return (Round(angle - target) + 360) % 360; }

} // namespace

void TurnTowards(double& angle, double target, double step)
{
    // The side is read again after the move to detect passing the target: from 50 toward 47 with
    // Step 2 the angle becomes 46, the difference turns from 3 to 359, and the angle snaps to 47.
    if (angle != target) {
        if (AheadBy(angle, target) <= 180) {
            angle -= 2 * step;
            if (AheadBy(angle, target) > 180)
                angle = target;
        } else {
            angle += 2 * step;
            if (AheadBy(angle, target) <= 180)
                angle = target;
        }
    }
    if (angle >= 360) {
        angle -= 360;
    } else if (angle < 0) {
        angle += 360;
        // A hair below 0 rounds up to exactly 360 here.
        if (angle >= 360)
            angle -= 360;
    }
}

double FloatMod(double a, double b) { return a - static_cast<double>(Trunc(a / b)) * b; }

double Distance2D(double x1, double y1, double x2, double y2)
{
    return SafeSqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

void ClampLength2D(double& x, double& y, double maxLength)
{
    const double len = Distance2D(0, 0, x, y);
    if (len > maxLength) {
        double f = len / maxLength;
        if (f == 0)
            f = 1;
        x /= f;
        y /= f;
    }
}
