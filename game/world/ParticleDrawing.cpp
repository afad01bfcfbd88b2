// Drawing of the particles: billboards in one pass under a saved GL state,
// then the lit pieces with their shadows.
#include "Particle.h"

#include "ColorMath.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Map.h"
#include "Models.h"
#include "Textures.h"

#include <GL/gl.h>

namespace {

bool IsBillboard(int32_t kind)
{
    return kind == pkFire || kind == pkSmoke || kind == pkFireball || kind == pkSpark;
}

bool IsPiece(int32_t kind)
{
    return kind == pkDebris || kind == pkBurningDebris || kind == pkRubble || kind == pkChips;
}

} // namespace

void TParticle::Draw()
{
    if (IsBillboard(Kind)) {
        if (Kind == pkFire || Kind == pkFireball)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4d(R, G, B, Alpha);
        BindTexture(Texture);
        DrawBillboard(BillboardRight, X, Z, Y, Size, BillboardUp, Spin1);
        DisableTexturing();
        return;
    }
    if (!IsPiece(Kind))
        return;

    // Ground plus height, not the height above the ground: a piece on a
    // wall top keeps a (faint) shadow up to the highest walls.
    const double ground = Map->GroundHeight(CellX(), CellY());
    const double shadowHeight = Z + ground;
    if (shadowHeight <= 2.0) {
        BindTexture(20);
        glEnable(GL_BLEND);
        SetMaterial(1, 1, 1, 0.9 - 0.45 * shadowHeight, 1, 1, 1, 0.7, 1);
        glPushMatrix();
        glTranslated(X, ground + 0.01, Y);
        glScaled(Size, 1, Size);
        glDepthMask(GL_FALSE);
        glCallList(GroundQuadList);
        glDepthMask(GL_TRUE);
        glPopMatrix();
        glDisable(GL_BLEND);
        DisableTexturing();
    }

    double specR = 0;
    double specG = 0;
    double specB = 0;
    AddClampColor(specR, specG, specB, R, G, B, 0.3);
    SetMaterialColor(R, G, B, specR, specG, specB, 20);

    glPushMatrix();
    glTranslated(X, Z, Y);
    switch (Kind) {
    case pkDebris:
    case pkBurningDebris:
        glScaled(Size, Size, Size);
        glRotated(Spin1, 1, 0, 1);
        glCallList(DebrisList);
        break;
    case pkRubble:
        BindTexture(16);
        glScaled(Size, Size, Size);
        glRotated(Spin1, 1, 0, 0);
        glRotated(Spin2, 0, 0, 1);
        glEnable(GL_BLEND);
        glCallList(DoubleQuadList);
        glDisable(GL_BLEND);
        break;
    case pkChips:
        BindTexture(26);
        glScaled(0.4 * Size, 1.2 * Size, 1.2 * Size);
        glRotated(Spin1, 1, 0, 0);
        glRotated(Spin2, 0, 1, 0);
        glEnable(GL_BLEND);
        glCallList(DoubleQuadList);
        glDisable(GL_BLEND);
        break;
    default:
        break;
    }
    glPopMatrix();
    // The pieces' lists and textures leave texturing on; what is drawn after
    // the particles expects it off.
    DisableTexturing();
}

void DrawParticles()
{
    if (Gra == nullptr)
        return;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glMaterialf(GL_FRONT, GL_SHININESS, 1);
    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        TParticle* particle = Gra->Particles[i];
        if (!IsBillboard(particle->Kind))
            continue;
        glPushMatrix();
        particle->Draw();
        glPopMatrix();
    }
    glPopAttrib();

    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        TParticle* particle = Gra->Particles[i];
        if (!IsPiece(particle->Kind))
            continue;
        glPushMatrix();
        particle->Draw();
        glPopMatrix();
    }
}
