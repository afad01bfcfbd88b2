/*
 * Draws health bars and shadow squares with fixed-function OpenGL and answers what is worth
 * drawing: whether a sphere is in view, how far a point is from the eye, and whether fog can touch
 * it. TViewVolume and TEyeDistance copy the current matrices when constructed, so they must be
 * made after the camera is set and made again when it changes.
 */
#include "WorldDrawing.h"

#include "DrawingHelpers.h"
#include "Map.h"
#include "Textures.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// One strip of the bar from From to To along the camera's right vector.
void BarQuad(double from, double to)
{
    // Corners are mixed from the camera's right and up vectors, which keeps the strip facing the
    // viewer under any rotation of the view.
    const GLfloat* r = BillboardRight;
    const GLfloat* u = BillboardUp;
    auto corner = [r, u](double along, double up) {
        glVertex3d(along * r[0] + up * u[0], along * r[1] + up * u[1], along * r[2] + up * u[2]);
    };
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    corner(from, -0.06);
    glTexCoord2d(1, 0);
    corner(to, -0.06);
    glTexCoord2d(1, 1);
    corner(to, 0.06);
    glTexCoord2d(0, 1);
    corner(from, 0.06);
    glEnd();
}

} // namespace

void DrawBar(int32_t value, int32_t max)
{
    // A bar without a length (a level-set building without hit points) has
    // nothing to show.
    if (value <= 0 || max <= 0)
        return;
    glEnable(GL_BLEND);
    BindTexture(6);
    glPushMatrix();
    glTranslatef(0.0f, 2.0f, 0.0f);
    // The bar spans -0.5 to 0.5. With 30 of 40 the split is 0.75 - 0.5 = 0.25, so green fills
    // three quarters. The cast prevents integer division.
    const double split = static_cast<double>(value) / max - 0.5;
    SetMaterial(0, 1, 0, 0.5, 0, 1, 0, 0.5, 0);
    BarQuad(-0.5, split);
    SetMaterial(1, 0, 0, 0.5, 1, 0, 0, 0.5, 0);
    BarQuad(split, 0.5);
    glPopMatrix();
    glDisable(GL_BLEND);
}

TViewVolume::TViewVolume()
{
    GLdouble modelview[16], projection[16], clip[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // OpenGL stores matrices by column, so this is projection times modelview, and the
            // planes come out in the coordinates that the modelview matrix takes as input.
            clip[col * 4 + row] = 0;
            for (int k = 0; k < 4; ++k)
                clip[col * 4 + row] += projection[k * 4 + row] * modelview[col * 4 + k];
        }
    // Each side is w + x, w - x, w + y ... >= 0 in clip coordinates.
    for (int side = 0; side < 6; ++side) {
        const int axis = side / 2;
        const double sign = side % 2 == 0 ? 1.0 : -1.0;
        double length = 0;
        for (int i = 0; i < 4; ++i) {
            Planes[side][i] = clip[i * 4 + 3] + sign * clip[i * 4 + axis];
            if (i < 3)
                length += Planes[side][i] * Planes[side][i];
        }
        // Dividing by the normal's length turns a plane's value into a real distance, which
        // SphereVisible compares with the radius.
        length = std::sqrt(length);
        // A degenerate matrix gives no usable side: nothing is skipped.
        for (int i = 0; i < 4; ++i)
            Planes[side][i] = length > 0 ? Planes[side][i] / length : (i == 3 ? 1.0 : 0.0);
    }
}

bool TViewVolume::SphereVisible(double x, double y, double z, double radius) const
{
    // Being outside one plane is enough to reject: at -3 a sphere of radius 2 is skipped, at -1 it
    // is kept. Near a corner a sphere may pass all six planes and still be outside, which only
    // costs drawing time.
    for (const auto& plane : Planes)
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -radius)
            return false;
    return true;
}

void DrawShadowSquareAndPop()
{
    glDepthMask(GL_FALSE);
    glCallList(GroundQuadList);
    // Depth writes must come back on, or later objects would leave no depth and a depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glDisable(GL_BLEND);
    DisableTexturing();
}

TEyeDistance::TEyeDistance() { glGetDoublev(GL_MODELVIEW_MATRIX, Modelview); }

double TEyeDistance::To(double x, double y, double z) const
{
    // The eye sits at the origin of eye space, so the length of the transformed point is its
    // distance, provided the matrix does not scale.
    const double* m = Modelview;
    const double ex = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double ey = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double ez = m[2] * x + m[6] * y + m[10] * z + m[14];
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

void TEyeDistance::Eye(double& x, double& y, double& z) const
{
    // The point the rotation and translation of the matrix take to the
    // origin: minus the transposed rotation times the translation.
    const double* m = Modelview;
    x = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
    y = -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]);
    z = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
}

bool FogStartsBeyond(double distance)
{
    if (!glIsEnabled(GL_FOG))
        return false;
    GLint mode = 0;
    GLfloat start = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    glGetFloatv(GL_FOG_START, &start);
    // Only linear fog has a start distance; the exponential modes thicken from the eye onward, so
    // they give false.
    return mode == GL_LINEAR && distance < start;
}

TCellShape CellShape(int32_t kind)
{
    switch (kind) {
    case ckFloor: return csFloor;
    case ckWall: return csWall;
    case ckGrate: return csPit;
    default: return csNothing;
    }
}
