// Reading back what a test drew in the current GL context.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>

// The colour of the back-buffer pixel at window position (x, y).
inline std::array<uint8_t, 3> ReadPixel(int x, int y)
{
    std::array<uint8_t, 3> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// Window position of a point under the current matrices.
inline std::array<int, 2> ProjectToWindow(double x, double y, double z)
{
    GLdouble model[16], proj[16], wx, wy, wz;
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    gluProject(x, y, z, model, proj, view, &wx, &wy, &wz);
    return {static_cast<int>(wx), static_cast<int>(wy)};
}
