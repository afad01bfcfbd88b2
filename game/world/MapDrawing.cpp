// The map in two passes: the solid world (abyss, cells, objects, tracks)
// before the objects on it, the see-through gratings and building bars after.
#include "Map.h"

#include "AbyssDrawing.h"
#include "NumericRules.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Globals.h"
#include "Player.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TColour {
    double R = 0, G = 0, B = 0;
};

TColour AddClamp(const TColour& c, double delta)
{
    TColour out;
    AddClampColor(out.R, out.G, out.B, c.R, c.G, c.B, delta);
    return out;
}

TColour Lerp(int percent, const TColour& from, double r1, double g1, double b1)
{
    TColour out;
    LerpColor(percent, out.R, out.G, from.R, from.G, from.B, r1, g1, b1, out.B);
    return out;
}

TColour ColourOf(const float* colour) { return {colour[0], colour[1], colour[2]}; }

// Material C with specular C + 0.3.
void PlainMaterial(const TColour& c, double shininess)
{
    const TColour s = AddClamp(c, 0.3);
    SetMaterialColor(c.R, c.G, c.B, s.R, s.G, s.B, shininess);
}

// The flash of a cell warms its colour toward pale yellow.
TColour Flashed(const TColour& c, double light) { return Lerp(Trunc32(light * 100.0), c, 1.0, 1.0, 0.5); }

// The bottom of a wall that reaches down into the pits beside it.
constexpr double kDeepWallBottom = -1.0;

// Every object model stays within kModelReach of a point kModelCentre above
// its cell.
constexpr double kModelCentre = 0.75, kModelReach = 1.5;

bool HasModel(const TMapCell& cell)
{
    return cell.Object == moBarrel || cell.Object == moMine || cell.Object == moBase ||
           cell.Object == moBuilding || cell.Object == moCrate;
}

// A grating's height: lifted off a wall top at the same height, so the two
// do not fight.
double GratingLift(const TMapCell& cell)
{
    if (CellShape(cell.Kind) == csWall && std::fabs(cell.WallHeight - cell.GrateHeight) < 0.02)
        return cell.GrateHeight + 0.02;
    return cell.GrateHeight;
}

// The faces of the unit box of the primitive lists, as DrawBox emits them:
// normal, then four corners of texture (s, t) at (x, y, z).
struct TBoxFace {
    GLfloat N[3];
    GLfloat C[4][5];
};
constexpr TBoxFace kTopFace{
    {0, 1, 0}, {{0, 1, -0.5f, 1, -0.5f}, {0, 0, -0.5f, 1, 0.5f}, {1, 0, 0.5f, 1, 0.5f}, {1, 1, 0.5f, 1, -0.5f}}};
constexpr TBoxFace kBottomFace{
    {0, -1, 0}, {{0, 0, -0.5f, 0, 0.5f}, {0, 1, -0.5f, 0, -0.5f}, {1, 1, 0.5f, 0, -0.5f}, {1, 0, 0.5f, 0, 0.5f}}};
constexpr TBoxFace kPlusZFace{
    {0, 0, 1}, {{0, 0, -0.5f, 0, 0.5f}, {1, 0, 0.5f, 0, 0.5f}, {1, 1, 0.5f, 1, 0.5f}, {0, 1, -0.5f, 1, 0.5f}}};
constexpr TBoxFace kMinusZFace{
    {0, 0, -1}, {{1, 0, 0.5f, 0, -0.5f}, {0, 0, -0.5f, 0, -0.5f}, {0, 1, -0.5f, 1, -0.5f}, {1, 1, 0.5f, 1, -0.5f}}};
constexpr TBoxFace kMinusXFace{
    {-1, 0, 0}, {{0, 0, -0.5f, 0, -0.5f}, {1, 0, -0.5f, 0, 0.5f}, {1, 1, -0.5f, 1, 0.5f}, {0, 1, -0.5f, 1, -0.5f}}};
constexpr TBoxFace kPlusXFace{
    {1, 0, 0}, {{0, 0, 0.5f, 0, 0.5f}, {1, 0, 0.5f, 0, -0.5f}, {1, 1, 0.5f, 1, -0.5f}, {0, 1, 0.5f, 1, 0.5f}}};

// The map's cells are drawn in a handful of batches of triangles, one per
// texture, with the cell's offset and scale applied here instead of through
// the matrix stack, and materials changed between quads inside the batch:
// per-cell matrices, binds and primitives cost far more than the quads on a
// software rasterizer. The scales are along the axes, so the unit normals
// stay the normalized ones GL would use.
struct TPlacement {
    double X = 0, Y = 0, Z = 0; // offset
    double SY = 1;              // height scale
    double DX = 0, DZ = 0;      // the side-face lists' own shift, inside the scale
};

// Light differs from corner to corner, so the split of a quad into
// triangles shows: faces of the primitive lists are split as GL splits the
// quads of a list, into (0, 1, 3) and (1, 2, 3).
constexpr int kListSplit[6] = {0, 1, 3, 1, 2, 3};

void EmitFace(const TBoxFace& face, const TPlacement& at)
{
    glNormal3fv(face.N);
    for (const int k : kListSplit) {
        const auto& c = face.C[k];
        glTexCoord2f(c[0], c[1]);
        glVertex3d(at.X + at.DX + c[2], at.Y + at.SY * c[3], at.Z + at.DZ + c[4]);
    }
}

// The unit box without its top (OpenBoxList), in DrawBox's face order.
void EmitOpenBox(const TPlacement& at)
{
    EmitFace(kBottomFace, at);
    EmitFace(kPlusZFace, at);
    EmitFace(kMinusZFace, at);
    EmitFace(kMinusXFace, at);
    EmitFace(kPlusXFace, at);
}

// GroundQuadList at height Y, turned by Angle degrees about the vertical.
void EmitGroundQuad(double x, double y, double z, double angle = 0)
{
    const double radians = angle * M_PI / 180.0;
    const double c = angle == 0 ? 1.0 : std::cos(radians);
    const double sn = angle == 0 ? 0.0 : std::sin(radians);
    glNormal3fv(kTopFace.N);
    for (const int k : kListSplit) {
        const auto& corner = kTopFace.C[k];
        glTexCoord2f(corner[0], corner[1]);
        glVertex3d(x + c * corner[2] + sn * corner[4], y, z - sn * corner[2] + c * corner[4]);
    }
}

} // namespace

void Tmapa::Draw(int32_t, int32_t, int32_t)
{
    // A floor's colour with its damage and flash; red -1 off the floors.
    auto cellColour = [this](int32_t cx, int32_t cy) {
        TColour c;
        if (!Inside(cx, cy) || CellShape(Cell(cx, cy).Kind) != csFloor) {
            c.R = -1.0;
            return c;
        }
        const TMapCell& cell = Cell(cx, cy);
        c = ColourOf(cell.Colour);
        if (cell.Damage > 0)
            c = Lerp(cell.Damage, c, 0, 0, 0);
        return Flashed(c, cell.Light);
    };
    // Each corner of a floor takes the colour of the floor whose south-west
    // corner it is, so neighbouring floors share corners and shade smoothly.
    auto setCornerColour = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
        const bool neighbourFloor = Inside(x + dx, y + dy) && CellShape(Cell(x + dx, y + dy).Kind) == csFloor;
        const TColour c = neighbourFloor ? cellColour(x + dx, y + dy) : cellColour(x, y);
        const TColour s = AddClamp(c, 0.3);
        SetMaterialColor(c.R, c.G, c.B, s.R, s.G, s.B, 20);
    };

    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);

    // The abyss plane with the map's shadow on it, lit with the local
    // viewer of the frame.
    bool fogless = false;
    bool abyssLast = false;
    auto drawAbyss = [this, &fogless, &abyssLast] {
        if (fogless)
            glEnable(GL_FOG);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
        DrawAbyss(*this, abyssLast);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
        if (fogless)
            glDisable(GL_FOG);
    };
    // The abyss and its shadow cover the whole screen, but the cells hide
    // most of them. Drawn after the solid cells, what the cells hide of them
    // is left out, and their pixels the view still sends fail the depth
    // test before they are textured, lit and blended; nothing of the cells
    // lies as low as the shadow, so the picture is the same. A map whose
    // abyss reaches up among the cells keeps the plain order.
    abyssLast = AbyssLevel + 0.01 < kDeepWallBottom - 0.05;
    if (!abyssLast)
        drawAbyss();
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);

    // Cells wholly outside the view are left out: GL would clip them away,
    // but only after lighting and clipping every corner.
    const TViewVolume view;
    const TEyeDistance eye;
    double farthest = 0;
    std::vector<char> seen(static_cast<size_t>(Width) * static_cast<size_t>(std::max(Height, 0)));
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            if (HasModel(cell) && view.SphereVisible(x + 0.5, kModelCentre, y + 0.5, kModelReach))
                farthest = std::max(farthest, eye.To(x + 0.5, kModelCentre, y + 0.5) + kModelReach);
            double low = 0.0, high = 0.02;
            const TCellShape shape = CellShape(cell.Kind);
            if (shape == csWall) {
                low = cell.DeepWall ? kDeepWallBottom : 0.0;
                high = std::max(high, cell.WallHeight);
            } else if (shape == csPit) {
                low = -0.8;
            }
            if (cell.PillarBelow)
                low = std::min(low, AbyssLevel);
            const double half = (high - low) / 2;
            const double reach = std::sqrt(0.5 + half * half) + 0.05;
            const bool shown = view.SphereVisible(x + 0.5, low + half, y + 0.5, reach);
            seen[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = shown;
            if (shown)
                farthest = std::max(farthest, eye.To(x + 0.5, low + half, y + 0.5) + reach);
        }
    // Where the fog starts beyond everything drawn here but the abyss, it
    // leaves every colour as it is: it is switched off for the cells, their
    // objects and the tracks, and spares its work on each of their pixels.
    fogless = FogStartsBeyond(farthest);
    if (fogless)
        glDisable(GL_FOG);
    auto visible = [&](int32_t x, int32_t y) {
        return seen[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] != 0;
    };

    const TEtap* stage = Gra != nullptr ? Gra->Stage.get() : nullptr;
    const int32_t playerTeam = Gra != nullptr && Gra->Player != nullptr ? Gra->Player->Team : 0;

    // A wall's textures and shininess by its hit points.
    struct TWallLook {
        int Side, Top;
        double Shininess;
        bool Hard;
    };
    auto wallLook = [](const TMapCell& cell) {
        if (cell.HitPoints <= 10)
            return TWallLook{21, 22, 10, false};
        if (cell.HitPoints >= kIndestructible)
            return TWallLook{27, 28, 128, true};
        return TWallLook{6, 7, 30, false};
    };
    auto wallMaterial = [](const TWallLook& look, const TColour& m) {
        if (look.Hard) {
            const TColour a = AddClamp(m, -0.2), s = AddClamp(m, 0.5);
            SetMaterialFull(a.R, a.G, a.B, 1.0, s.R, s.G, s.B, 1.0, m.R, m.G, m.B, 1.0, 128);
        } else {
            PlainMaterial(m, look.Shininess);
        }
    };
    // The wall's colour with its damage: the top's, and with the flash the sides'.
    auto wallColour = [](const TMapCell& cell) {
        TColour c = ColourOf(cell.Colour);
        if (cell.Damage > 0)
            c = Lerp(cell.Damage, c, 0, 0, 0);
        return c;
    };
    auto wallBody = [](const TMapCell& cell, double cx, double cz) {
        return cell.DeepWall ? TPlacement{cx, kDeepWallBottom, cz, cell.WallHeight - kDeepWallBottom}
                             : TPlacement{cx, 0, cz, cell.WallHeight};
    };
    // Neighbouring gratings make one open pit; deep walls and pillars
    // already close their side.
    auto pitSide = [this](int32_t nx, int32_t ny) {
        return CellShape(GetKind(nx, ny)) != csPit && !GetDeepWall(nx, ny) && !GetPillarBelow(nx, ny);
    };

    // The walls go nearest first, tops before sides, so that what they hide
    // of each other fails the depth test before it is textured and lit. They
    // are opaque, and faces that meet share their edges, so the order does
    // not change the picture.
    struct TCellAt {
        int32_t X, Y;
        double Distance;
    };
    std::vector<TCellAt> nearFirst;
    {
        double ex = 0, ey = 0, ez = 0;
        eye.Eye(ex, ey, ez);
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x) {
                const TMapCell& cell = Cell(x, y);
                const TCellShape shape = CellShape(cell.Kind);
                if (visible(x, y) && (shape == csWall || shape == csPit || cell.PillarBelow))
                    nearFirst.push_back({x, y, (x + 0.5 - ex) * (x + 0.5 - ex) + (y + 0.5 - ez) * (y + 0.5 - ez)});
            }
        std::stable_sort(nearFirst.begin(), nearFirst.end(),
                         [](const TCellAt& a, const TCellAt& b) { return a.Distance < b.Distance; });
    }

    // Wall tops: a shade darker than the sides, without the flash.
    for (const int texture : {22, 7, 28}) {
        BindTexture(texture);
        glBegin(GL_TRIANGLES);
        for (const TCellAt& at : nearFirst) {
            const int32_t x = at.X, y = at.Y;
            const TMapCell& cell = Cell(x, y);
            if (CellShape(cell.Kind) != csWall)
                continue;
            const TWallLook look = wallLook(cell);
            if (look.Top != texture)
                continue;
            wallMaterial(look, AddClamp(wallColour(cell), -0.1));
            const TPlacement body = wallBody(cell, x + 0.5, y + 0.5);
            EmitGroundQuad(body.X, body.Y + body.SY, body.Z);
        }
        glEnd();
    }
    // Wall sides, pit sides and pillars, after the tops. Faces that share a
    // plane (a deep wall's sides and the pillar under it) keep their order:
    // the batches go 21, 6, 27, and a cell's pillar follows its wall.
    for (const int texture : {21, 6, 27}) {
        BindTexture(texture);
        glBegin(GL_TRIANGLES);
        for (const TCellAt& at : nearFirst) {
            const int32_t x = at.X, y = at.Y;
            const TMapCell& cell = Cell(x, y);
            const double cx = x + 0.5, cz = y + 0.5;
            const TCellShape shape = CellShape(cell.Kind);
            if (shape == csWall) {
                const TWallLook look = wallLook(cell);
                if (look.Side == texture) {
                    wallMaterial(look, Flashed(wallColour(cell), cell.Light));
                    EmitOpenBox(wallBody(cell, cx, cz));
                }
            } else if (shape == csPit && texture == 6) {
                PlainMaterial(ColourOf(cell.Colour), 20);
                const double sy = 0.8;
                if (pitSide(x + 1, y))
                    EmitFace(kMinusXFace, {cx, -0.8, cz, sy, 1, 0});
                if (pitSide(x - 1, y))
                    EmitFace(kPlusXFace, {cx, -0.8, cz, sy, -1, 0});
                if (pitSide(x, y + 1))
                    EmitFace(kMinusZFace, {cx, -0.8, cz, sy, 0, 1});
                if (pitSide(x, y - 1))
                    EmitFace(kPlusZFace, {cx, -0.8, cz, sy, 0, -1});
            }
            if (cell.PillarBelow) {
                const bool hard = cell.HitPoints >= kIndestructible;
                if ((hard ? 27 : 6) == texture) {
                    PlainMaterial(ColourOf(cell.Colour), hard ? 128 : 30);
                    EmitOpenBox({cx, AbyssLevel, cz, std::fabs(AbyssLevel)});
                }
            }
        }
        glEnd();
    }

    // Floors, after the walls that stand in front of many of them, so that
    // their hidden pixels fail the depth test early. Their corners differ in
    // colour and light, so the split of a quad into triangles shows: they go
    // as the triangles (0, 1, 2) and (0, 2, 3) that a floor quad drawn on its
    // own is split into.
    BindTexture(5);
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 1, 0);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            if (CellShape(Cell(x, y).Kind) != csFloor || !visible(x, y))
                continue;
            static const int kSplit[6] = {0, 1, 2, 0, 2, 3};
            static const int kDX[4] = {0, 0, 1, 1}, kDY[4] = {-1, 0, 0, -1};
            const double cx = x + 0.5, cz = y + 0.5;
            for (const int k : kSplit) {
                setCornerColour(x, y, kDX[k], kDY[k]);
                glTexCoord2d(x + kDX[k], y + kDY[k]);
                glVertex3d(cx - 0.5 + kDX[k], 0, cz + 0.5 + kDY[k]);
            }
        }
    glEnd();

    // Pit bottoms, in the floors' texture.
    glBegin(GL_TRIANGLES);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            if (CellShape(cell.Kind) == csPit && visible(x, y)) {
                PlainMaterial(ColourOf(cell.Colour), 20);
                EmitGroundQuad(x + 0.5, -0.8, y + 0.5);
            }
        }
    glEnd();

    if (abyssLast)
        drawAbyss();
    DisableTexturing();

    // Shadows under barrels, buildings and crates. They do not write depth
    // and lie just above their floor, so drawing them after all the cells
    // instead of cell by cell blends them onto the same pixels.
    bool shadows = false;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const int32_t object = Cell(x, y).Object;
            if ((object != moBarrel && object != moBuilding && object != moCrate) || !visible(x, y))
                continue;
            if (!shadows) {
                BindTexture(20);
                glEnable(GL_BLEND);
                SetMaterial(1.0, 1.0, 1.0, 0.7, 1.0, 1.0, 1.0, 0.5, 1.0);
                glDepthMask(GL_FALSE);
                glBegin(GL_TRIANGLES);
                shadows = true;
            }
            EmitGroundQuad(x + 0.5, 0.01, y + 0.5);
        }
    if (shadows) {
        glEnd();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        DisableTexturing();
    }

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            if (!HasModel(cell) || !view.SphereVisible(x + 0.5, kModelCentre, y + 0.5, kModelReach))
                continue;
            glPushMatrix();
            glTranslated(x + 0.5, 0, y + 0.5);
            switch (cell.Object) {
            case moBarrel:
                SetMaterialColor(0.4, 0.3, 0.05, 1.0, 0.9, 0.5, 120);
                glCallList(DrumList);
                break;
            case moMine:
                SetMaterialColor(0.3, 0.3, 0.3, 0.8, 0.8, 0.8, 70);
                glCallList(MineList);
                break;
            case moBase:
            case moBuilding: {
                static const TTeamColour kNeutral{{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}};
                const TTeamColour& team = stage != nullptr ? stage->TeamColour(cell.ObjectTeam) : kNeutral;
                TColour c{team.Colour[0], team.Colour[1], team.Colour[2]};
                // The own base pulses once the stage's outcome is decided.
                if (cell.Object == moBase && cell.ObjectTeam == playerTeam && stage != nullptr && stage->Resolved)
                    c = AddClamp(c, std::sin(FrameCounter * 0.3) * 0.3);
                SetMaterialColor(c.R, c.G, c.B, team.Light[0], team.Light[1], team.Light[2], 80);
                glCallList(cell.Object == moBase ? BaseList : BuildingList);
                break;
            }
            case moCrate:
                SetMaterialColor(1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 40);
                glScaled(0.7, 0.7, 0.7);
                glRotated(cell.CrateTilt, 0, 1, 0);
                BindTexture(25);
                glCallList(BoxList);
                break;
            default:
                break;
            }
            glPopMatrix();
        }
    DisableTexturing();

    // Track marks, each direction a quad of its own alpha, in one batch.
    BindTexture(19);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBegin(GL_TRIANGLES);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            if (!visible(x, y))
                continue;
            if (cell.TracksX > 0) {
                SetMaterial(1, 1, 1, cell.TracksX, 1, 1, 1, cell.TracksX, 1.0);
                EmitGroundQuad(x + 0.5, 0.01, y + 0.5);
            }
            if (cell.TracksY > 0) {
                SetMaterial(1, 1, 1, cell.TracksY, 1, 1, 1, cell.TracksY, 1.0);
                EmitGroundQuad(x + 0.5, 0.01, y + 0.5, 90);
            }
        }
    glEnd();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DisableTexturing();
    if (fogless)
        glEnable(GL_FOG);
}

void Tmapa::DrawOverlays(int32_t, int32_t, int32_t)
{
    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
    // The gratings of a stretch of cells in one batch; a building's health
    // bar ends the stretch, so everything blends in map order.
    bool open = false;
    auto finish = [&open] {
        if (!open)
            return;
        glEnd();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        open = false;
    };
    const TViewVolume view;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            if (cell.GrateHeight >= 0.0 && view.SphereVisible(x + 0.5, GratingLift(cell), y + 0.5, 0.75)) {
                if (!open) {
                    glDepthMask(GL_FALSE);
                    glEnable(GL_BLEND);
                    BindTexture(16);
                    glBegin(GL_TRIANGLES);
                    open = true;
                }
                PlainMaterial(Flashed({0.3, 0.3, 0.3}, cell.Light), 20);
                EmitGroundQuad(x + 0.5, GratingLift(cell), y + 0.5, cell.GrateAngle);
            }
            if (cell.Object == moBuilding && view.SphereVisible(x + 0.5, 2.0, y + 0.5, 0.8)) {
                finish();
                glPushMatrix();
                glTranslated(x + 0.5, 0, y + 0.5);
                DrawBar(cell.HitPoints, cell.MaxHitPoints);
                glPopMatrix();
            }
        }
    finish();
}
