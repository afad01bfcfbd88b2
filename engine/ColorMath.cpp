/*
 * Shifts three colour components by one amount, clamping each on its own.
 */
#include "ColorMath.h"

#include <algorithm>

void AddClampColor(double& r, double& g, double& b, double r0, double g0, double b0, double delta)
{
    r = std::clamp(r0 + delta, 0.0, 1.0);
    g = std::clamp(g0 + delta, 0.0, 1.0);
    b = std::clamp(b0 + delta, 0.0, 1.0);
}
