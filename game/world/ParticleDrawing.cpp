// Drawing of the particles: billboards in one pass under a saved GL state,
// then the lit pieces with their shadows.
#include "Particle.h"

#include "ColorMath.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Map.h"
#include "Models.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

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
        DrawShadowSquareAndPop();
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

namespace {

// The billboards of one run that shares texture and blending go out in one
// batch: with thousands of flames and puffs a frame, per-particle texture
// matrices, wrap modes and primitives cost far more than the quads. The
// particles keep their list order, so blending sums exactly as if each were
// drawn on its own (DrawBillboard).
class TBillboardBatch {
public:
    ~TBillboardBatch() { Finish(); }

    void Add(const TParticle& p)
    {
        const bool additive = p.Kind == pkFire || p.Kind == pkFireball;
        if (!Open || p.Texture != Texture || additive != Additive) {
            if (Open)
                glEnd();
            else
                ResetTextureMatrix();
            if (!Open || additive != Additive)
                glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            BindTexture(p.Texture);
            Clamp(p.Texture);
            glBegin(GL_QUADS);
            Open = true;
            Texture = p.Texture;
            Additive = additive;
        }
        glColor4d(p.R, p.G, p.B, p.Alpha);
        Quad(p.X, p.Z, p.Y, p.Size, p.Spin1);
    }

    void Finish()
    {
        if (!Open)
            return;
        glEnd();
        Open = false;
        for (int slot : Clamped) {
            BindTexture(slot);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        Clamped.clear();
        DisableTexturing();
    }

private:
    // The texture edges clamp while billboards use it, as in DrawBillboard.
    void Clamp(int slot)
    {
        for (int s : Clamped)
            if (s == slot)
                return;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        Clamped.push_back(slot);
    }

    // DrawBillboard's quad with its texture turned about the centre by
    // Angle; the turn is applied to the coordinates here instead of through
    // the texture matrix, in single precision as GL would.
    static void Quad(double x, double y, double z, double size, double angle)
    {
        const GLfloat* right = BillboardRight;
        const GLfloat* up = BillboardUp;
        const double rx = right[0], ry = right[1], rz = right[2];
        const double ux = up[0], uy = up[1], uz = up[2];
        const double radians = static_cast<GLfloat>(angle) * M_PI / 180.0;
        const GLfloat c = static_cast<GLfloat>(std::cos(radians));
        const GLfloat sn = static_cast<GLfloat>(std::sin(radians));
        auto corner = [&](GLfloat s, GLfloat t, double kr, double ku) {
            glTexCoord2f(c * (s - 0.5f) - sn * (t - 0.5f) + 0.5f, sn * (s - 0.5f) + c * (t - 0.5f) + 0.5f);
            glVertex3f(static_cast<GLfloat>(x + (kr * rx + ku * ux) * size),
                       static_cast<GLfloat>(y + (kr * ry + ku * uy) * size),
                       static_cast<GLfloat>(z + (kr * rz + ku * uz) * size));
        };
        corner(0, 0, -1, -1);
        corner(1, 0, 1, -1);
        corner(1, 1, 1, 1);
        corner(0, 1, -1, 1);
    }

    bool Open = false;
    int Texture = -1;
    bool Additive = false;
    std::vector<int> Clamped;
};

} // namespace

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
    // A billboard reaches its half width times the square root of two from
    // its centre; a piece with its shadow lies within twice its size of the
    // line down to the ground.
    const TViewVolume view;
    {
        TBillboardBatch batch;
        for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
            const TParticle* particle = Gra->Particles[i];
            if (IsBillboard(particle->Kind) &&
                view.SphereVisible(particle->X, particle->Z, particle->Y, 1.5 * std::fabs(particle->Size)))
                batch.Add(*particle);
        }
    }
    glPopAttrib();

    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        TParticle* particle = Gra->Particles[i];
        if (!IsPiece(particle->Kind))
            continue;
        const double ground = particle->Map->GroundHeight(particle->CellX(), particle->CellY());
        if (!view.SphereVisible(particle->X, (particle->Z + ground) / 2, particle->Y,
                                std::fabs(particle->Z - ground) / 2 + 2 * std::fabs(particle->Size) + 0.1))
            continue;
        particle->Draw();
    }
}
