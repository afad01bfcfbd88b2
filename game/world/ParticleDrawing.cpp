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

#include <algorithm>
#include <deque>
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

// How far from its centre a billboard picture can show anything, at each
// level of its mipmap chain, in half widths of the picture: past Radius[L]
// every texel that level L's bilinear samples reach has alpha 0, and such a
// texel adds nothing to the screen (flames add their colour times alpha,
// puffs and sparks mix by alpha). Read back from GL once per picture.
struct TPictureReach {
    GLuint Name = 0;
    GLint Width = 0, Height = 0;
    std::vector<double> Radius;
};

std::vector<double> MeasureReach(GLint width, GLint height)
{
    std::vector<double> radius;
    std::vector<GLubyte> alpha;
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (GLint level = 0, w = width, h = height; w > 0 && h > 0; ++level) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0)
            break;
        alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
        glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
        double farthest = 0;
        for (GLint y = 0; y < h; ++y)
            for (GLint x = 0; x < w; ++x) {
                if (alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] == 0)
                    continue;
                // Bilinear samples reach a texel from up to one texel
                // beyond its centre.
                const double u = std::max(std::fabs((x - 0.5) / w * 2 - 1), std::fabs((x + 1.5) / w * 2 - 1));
                const double v = std::max(std::fabs((y - 0.5) / h * 2 - 1), std::fabs((y + 1.5) / h * 2 - 1));
                farthest = std::max(farthest, std::hypot(u, v));
            }
        radius.push_back(farthest);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return radius;
}

// The reach of the bound picture; measured again when the name holds
// another picture.
const TPictureReach& ReachOfBound()
{
    static std::deque<TPictureReach> known;
    GLint name = 0, width = 0, height = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    for (TPictureReach& reach : known)
        if (reach.Name == static_cast<GLuint>(name)) {
            if (reach.Width != width || reach.Height != height)
                reach = {static_cast<GLuint>(name), width, height, MeasureReach(width, height)};
            return reach;
        }
    known.push_back({static_cast<GLuint>(name), width, height, MeasureReach(width, height)});
    return known.back();
}

// The billboards of one run that shares texture and blending go out in one
// batch: with thousands of flames and puffs a frame, per-particle texture
// matrices, wrap modes and primitives cost far more than the quads. The
// particles keep their list order, so blending sums exactly as if each were
// drawn on its own (DrawBillboard).
//
// A billboard large on the screen is drawn as the octagon that holds all
// its picture can show at the mipmap levels its size selects; the corners
// of its square, which only add nothing, are not rasterized.
class TBillboardBatch {
public:
    TBillboardBatch()
    {
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, Modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        PixelsPerUnit = projection[5] * viewport[3] / 2.0;
    }
    ~TBillboardBatch() { Finish(); }
    TBillboardBatch(const TBillboardBatch&) = delete;
    TBillboardBatch& operator=(const TBillboardBatch&) = delete;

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
            Reach = &ReachOfBound();
            glBegin(GL_QUADS);
            Open = true;
            Texture = p.Texture;
            Additive = additive;
        }
        glColor4d(p.R, p.G, p.B, p.Alpha);
        Shape(p.X, p.Z, p.Y, p.Size, p.Spin1, Apothem(p.X, p.Z, p.Y, p.Size));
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

    // Half the octagon's width in half widths of the billboard, or 0 for the
    // whole square. The billboard faces the camera, so its picture is
    // scaled evenly; a trilinear sample of a level-of-detail lambda reads
    // levels floor(lambda) and the next.
    double Apothem(double x, double y, double z, double size) const
    {
        constexpr double kSmallestOctagon = 16; // pixels across
        const double depth = -(Modelview[2] * x + Modelview[6] * y + Modelview[10] * z + Modelview[14]);
        if (Reach->Radius.empty() || depth <= 0 || size <= 0)
            return 0;
        const double across = 2 * size * PixelsPerUnit / depth;
        if (across < kSmallestOctagon)
            return 0;
        const double texels = std::max(Reach->Width, Reach->Height);
        // A margin on the level of detail covers GL's own rounding of it.
        const double lambda = std::max(0.0, std::log2(texels / across) + 0.1);
        const size_t level = std::min(Reach->Radius.size() - 1, static_cast<size_t>(lambda) + 1);
        double reach = 0;
        for (size_t l = 0; l <= level; ++l)
            reach = std::max(reach, Reach->Radius[l]);
        return reach < 1.0 ? reach : 0;
    }

    // DrawBillboard's square, or the octagon of the given apothem inside it,
    // with the texture turned about the centre by Angle; the turn is applied
    // to the coordinates here instead of through the texture matrix, in
    // single precision as GL would.
    static void Shape(double x, double y, double z, double size, double angle, double apothem)
    {
        const GLfloat* right = BillboardRight;
        const GLfloat* up = BillboardUp;
        const double rx = right[0], ry = right[1], rz = right[2];
        const double ux = up[0], uy = up[1], uz = up[2];
        const double radians = static_cast<GLfloat>(angle) * M_PI / 180.0;
        const GLfloat c = static_cast<GLfloat>(std::cos(radians));
        const GLfloat sn = static_cast<GLfloat>(std::sin(radians));
        // A point of the square, kr and ku from -1 to 1 along right and up.
        auto point = [&](double kr, double ku) {
            const GLfloat s = static_cast<GLfloat>((kr + 1) / 2), t = static_cast<GLfloat>((ku + 1) / 2);
            glTexCoord2f(c * (s - 0.5f) - sn * (t - 0.5f) + 0.5f, sn * (s - 0.5f) + c * (t - 0.5f) + 0.5f);
            glVertex3f(static_cast<GLfloat>(x + (kr * rx + ku * ux) * size),
                       static_cast<GLfloat>(y + (kr * ry + ku * uy) * size),
                       static_cast<GLfloat>(z + (kr * rz + ku * uz) * size));
        };
        if (apothem <= 0) {
            point(-1, -1);
            point(1, -1);
            point(1, 1);
            point(-1, 1);
            return;
        }
        // The octagon as three quads: a band across its middle and the two
        // caps above and below it, all turning the way the square does.
        const double a = apothem, b = apothem * std::tan(M_PI / 8);
        const double quads[3][4][2] = {{{-b, -a}, {b, -a}, {a, -b}, {-a, -b}},
                                       {{-a, -b}, {a, -b}, {a, b}, {-a, b}},
                                       {{-a, b}, {a, b}, {b, a}, {-b, a}}};
        for (const auto& quad : quads)
            for (const auto& k : quad)
                point(k[0], k[1]);
    }

    GLdouble Modelview[16] = {};
    double PixelsPerUnit = 0;
    const TPictureReach* Reach = nullptr;
    bool Open = false;
    int Texture = -1;
    bool Additive = false;
    std::vector<int> Clamped;
};

bool IsDebris(int32_t kind) { return kind == pkDebris || kind == pkBurningDebris; }

// A run of debris pieces that follow each other in the list goes out in two
// batches, their shadows and then their bodies, with each piece's place,
// size and turn applied here instead of through the matrix stack: a piece
// drawn on its own costs the software renderer more in state changes than
// in its twenty triangles. The shadows keep their order among themselves
// and so do the bodies; a later shadow now comes before an earlier body,
// which changes nothing where the opaque body stands in front of it, that
// is everywhere but where a shadow reaches out over a pit with a piece in
// it.
class TDebrisBatch {
public:
    void Add(const TParticle* piece) { Run.push_back(piece); }

    void Finish()
    {
        if (Run.empty())
            return;
        DrawShadows();
        DrawBodies();
        Run.clear();
    }

private:
    void DrawShadows() const
    {
        bool open = false;
        for (const TParticle* p : Run) {
            const double ground = p->Map->GroundHeight(p->CellX(), p->CellY());
            const double height = p->Z + ground;
            if (height > 2.0)
                continue;
            if (!open) {
                BindTexture(20);
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                glBegin(GL_QUADS);
                glNormal3f(0, 1, 0);
                open = true;
            }
            SetMaterial(1, 1, 1, 0.9 - 0.45 * height, 1, 1, 1, 0.7, 1);
            // GroundQuadList's square, scaled to the piece.
            static const double kCorners[4][4] = {
                {0, 1, -0.5, -0.5}, {0, 0, -0.5, 0.5}, {1, 0, 0.5, 0.5}, {1, 1, 0.5, -0.5}};
            for (const auto& c : kCorners) {
                glTexCoord2d(c[0], c[1]);
                glVertex3d(p->X + p->Size * c[2], ground + 0.01, p->Y + p->Size * c[3]);
            }
        }
        if (!open)
            return;
        glEnd();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        DisableTexturing();
    }

    void DrawBodies()
    {
        const TModelEntry& debris = Models[kDebrisModel];
        if (Corners.empty() && debris.Model)
            Corners = ModelCorners(*debris.Model);
        // What DebrisList sets before its triangles.
        BindTexture(debris.Texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glBegin(GL_TRIANGLES);
        for (const TParticle* p : Run) {
            double specR = 0, specG = 0, specB = 0;
            AddClampColor(specR, specG, specB, p->R, p->G, p->B, 0.3);
            SetMaterialColor(p->R, p->G, p->B, specR, specG, specB, 20);
            // The turn about (1, 0, 1) as glRotate makes it; with normals
            // renormalized, the uniform scale leaves their directions alone.
            const double a = p->Spin1 * M_PI / 180.0, c = std::cos(a), sn = std::sin(a), u = std::sqrt(0.5);
            const double turn[3][3] = {{u * u * (1 - c) + c, -u * sn, u * u * (1 - c)},
                                       {u * sn, c, -u * sn},
                                       {u * u * (1 - c), u * sn, u * u * (1 - c) + c}};
            auto turned = [&turn](const std::array<float, 3>& v, int row) {
                return turn[row][0] * v[0] + turn[row][1] * v[1] + turn[row][2] * v[2];
            };
            for (const TModelCorner& corner : Corners) {
                glTexCoord2fv(corner.TexCoord.data());
                glNormal3d(turned(corner.Normal, 0), turned(corner.Normal, 1), turned(corner.Normal, 2));
                glVertex3d(p->X + p->Size * turned(corner.Vertex, 0), p->Z + p->Size * turned(corner.Vertex, 1),
                           p->Y + p->Size * turned(corner.Vertex, 2));
            }
        }
        glEnd();
        DisableTexturing();
    }

    std::vector<const TParticle*> Run;
    std::vector<TModelCorner> Corners;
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

    TDebrisBatch debris;
    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        TParticle* particle = Gra->Particles[i];
        if (!IsPiece(particle->Kind))
            continue;
        const double ground = particle->Map->GroundHeight(particle->CellX(), particle->CellY());
        if (!view.SphereVisible(particle->X, (particle->Z + ground) / 2, particle->Y,
                                std::fabs(particle->Z - ground) / 2 + 2 * std::fabs(particle->Size) + 0.1))
            continue;
        if (IsDebris(particle->Kind)) {
            debris.Add(particle);
            continue;
        }
        debris.Finish();
        particle->Draw();
    }
    debris.Finish();
}
