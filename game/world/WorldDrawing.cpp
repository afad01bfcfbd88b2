#include "WorldDrawing.h"

#include "DrawingHelpers.h"
#include "Textures.h"

#include <GL/gl.h>

namespace {

// One strip of the bar from From to To along the camera's right vector.
void BarQuad(double from, double to)
{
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
    const double split = static_cast<double>(value) / max - 0.5;
    SetMaterial(0, 1, 0, 0.5, 0, 1, 0, 0.5, 0);
    BarQuad(-0.5, split);
    SetMaterial(1, 0, 0, 0.5, 1, 0, 0, 0.5, 0);
    BarQuad(split, 0.5);
    glPopMatrix();
    glDisable(GL_BLEND);
}
