// Drawing of balls, grenades, tracers and laser beams.
#include "Projectile.h"

#include "DrawingHelpers.h"
#include "Game.h"
#include "Map.h"
#include "Models.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Below this size a ball is the double gun's tracer, drawn as a streak.
constexpr double kTracerSize = 0.1;

void DrawShadow(const TPocisk& p)
{
    BindTexture(20);
    glEnable(GL_BLEND);
    // The fourth value fades the shadow with height: 0.25 at Z = 0.5 and 0 at Z = 1. Higher up it
    // would turn negative, so the caller draws no shadow above 1.
    SetMaterial(1, 1, 1, 0.5 - 0.5 * p.Z, 1, 1, 1, 0.4, 1);
    glPushMatrix();
    // Map Y is the drawing's Z axis and height is its Y axis. The extra 0.01 keeps the square from
    // flickering against the ground it lies on.
    glTranslated(p.X, p.Map->GroundHeight(p.CellX(), p.CellY()) + 0.01, p.Y);
    glScaled(p.Size, 1, p.Size);
    DrawShadowSquareAndPop();
}

// Stretches the unit box from the launch point to the beam's end. A beam
// that ended off its start row is laid along Y.
void StretchBeam(const TPocisk& p, double factor)
{
    const double width = p.Size * factor;
    if (p.Y == p.StartY) {
        // From StartX 2.5 to X 6.5 the length is 4, and the box centre moves 2 to the right,
        // halfway along the beam.
        const double length = std::fabs(p.X - p.StartX);
        glTranslated(p.StartX < p.X ? length / 2 : -length / 2, 0, 0);
        glScaled(length, width, width);
    } else {
        const double length = std::fabs(p.Y - p.StartY);
        glTranslated(0, 0, p.StartY < p.Y ? length / 2 : -length / 2);
        glScaled(width, width, length);
    }
}

// Draws a denser core inside a fainter, wider shell. StretchBeam multiplies onto the current
// matrix and expects it at the launch point, so each pass gets its own push and pop.
void DrawBeam(const TPocisk& p)
{
    glTranslated(p.StartX, p.Z, p.StartY);
    glEnable(GL_BLEND);
    glPushMatrix();
    SetMaterial(1, 0, 0, 0.5, 1, 0, 0, 0.5, 0);
    StretchBeam(p, 0.9);
    glCallList(BoxList);
    glPopMatrix();
    glPushMatrix();
    SetMaterial(1, 0, 0, 0.2, 1, 0, 0, 0.2, 0);
    StretchBeam(p, 1.3);
    glCallList(BoxList);
    glPopMatrix();
    glDisable(GL_BLEND);
}

void DrawTracer(const TPocisk& p)
{
    glTranslated(p.X, p.Z, p.Y);
    // Both horizontal factors are equal, so the streak keeps its proportions at every heading.
    glScaled(0.02, 0.015, 0.02);
    SetMaterial(1, 1, 1, 0.5, 0, 0, 0, 0, 1);
    glRotated(p.Heading, 0, -1, 0);
    glRotated(90, 1, 0, 0);
    BindTexture(29);
    glEnable(GL_BLEND);
    glCallList(BeamList);
    glDisable(GL_BLEND);
    DisableTexturing();
}

void DrawBallOrGrenade(const TPocisk& p)
{
    if (p.Z <= 1.0)
        DrawShadow(p);
    glTranslated(p.X, p.Z, p.Y);
    if (p.Kind == prGrenade) {
        SetMaterialColor(0, 0.3, 0, 0.7, 1.0, 0.7, 60);
        glRotated(p.Heading, 0, -1, 0);
        // Applied inside the heading's rotation, so the grenade tumbles about its own cross axis.
        glRotated(p.Spin, -1, 0, 0);
        glCallList(GrenadeList);
        DisableTexturing();
    } else {
        glScaled(p.Size, p.Size, p.Size);
        SetMaterialColor(0, 0, 0, 0.7, 0.7, 0.7, 60);
        glCallList(SphereList);
    }
}

} // namespace

void DrawProjectiles()
{
    if (Gra == nullptr)
        return;
    DisableTexturing();
    for (int32_t i = 0; i < Gra->Projectiles.Count(); ++i) {
        const TPocisk& p = *Gra->Projectiles[i];
        // Isolates the transforms of one projectile from the next; a kind without a drawing leaves
        // the matrix as it was.
        glPushMatrix();
        if (p.Kind == prBall || p.Kind == prGrenade) {
            if (p.Size >= kTracerSize)
                DrawBallOrGrenade(p);
            else
                DrawTracer(p);
        } else if (p.Kind == prBeam) {
            DrawBeam(p);
        }
        glPopMatrix();
    }
}
