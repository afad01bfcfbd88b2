// The map in two passes: the solid world (abyss, cells, objects, tracks)
// before the objects on it, the see-through gratings and building bars after.
#include "Map.h"

#include "Delphi.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Globals.h"
#include "Player.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <cmath>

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

} // namespace

void Tmapa::Draw(int32_t, int32_t, int32_t)
{
    // A floor's colour with its damage and flash; red -1 off the floors.
    auto cellColour = [this](int32_t cx, int32_t cy) {
        TColour c;
        if (!Inside(cx, cy) || Cell(cx, cy).Kind != ckFloor) {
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
        const bool neighbourFloor = Inside(x + dx, y + dy) && Cell(x + dx, y + dy).Kind == ckFloor;
        const TColour c = neighbourFloor ? cellColour(x + dx, y + dy) : cellColour(x, y);
        const TColour s = AddClamp(c, 0.3);
        SetMaterialColor(c.R, c.G, c.B, s.R, s.G, s.B, 20);
    };

    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);

    glPushMatrix();
    glTranslated(Width * 0.5, AbyssLevel, Height * 0.5);
    BindTexture(5);
    SetMaterialColor(AbyssColour[0], AbyssColour[1], AbyssColour[2], AbyssColour[0], AbyssColour[1], AbyssColour[2],
                     10.0);
    glCallList(GroundPlaneList);
    BindTexture(15);
    glEnable(GL_BLEND);
    SetMaterial(1.0, 1.0, 1.0, 0.9, 1.0, 1.0, 1.0, 0.9, 1.0);
    glPushMatrix();
    glTranslated(0, 0.01, 0);
    glScaled(2.0 * Width, 1, 2.0 * Height);
    glDepthMask(GL_FALSE);
    glCallList(GroundQuadList);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glDisable(GL_BLEND);
    DisableTexturing();
    glPopMatrix();

    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);

    const TEtap* stage = Gra != nullptr ? Gra->Stage.get() : nullptr;
    const int32_t playerTeam = Gra != nullptr && Gra->Player != nullptr ? Gra->Player->Team : 0;

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            glPushMatrix();
            glTranslated(x + 0.5, 0, y + 0.5);

            switch (cell.Kind) {
            case ckFloor:
                BindTexture(5);
                glBegin(GL_QUADS);
                glNormal3f(0, 1, 0);
                setCornerColour(x, y, 0, -1);
                glTexCoord2d(x, y - 1);
                glVertex3d(-0.5, 0, -0.5);
                setCornerColour(x, y, 0, 0);
                glTexCoord2d(x, y);
                glVertex3d(-0.5, 0, 0.5);
                setCornerColour(x, y, 1, 0);
                glTexCoord2d(x + 1, y);
                glVertex3d(0.5, 0, 0.5);
                setCornerColour(x, y, 1, -1);
                glTexCoord2d(x + 1, y - 1);
                glVertex3d(0.5, 0, -0.5);
                glEnd();
                break;

            case ckWall: {
                const bool hard = cell.HitPoints >= kIndestructible;
                int side = 6, top = 7;
                double shininess = 30;
                if (cell.HitPoints <= 10)
                    side = 21, top = 22, shininess = 10;
                else if (hard)
                    side = 27, top = 28, shininess = 128;
                TColour c = ColourOf(cell.Colour);
                if (cell.Damage > 0)
                    c = Lerp(cell.Damage, c, 0, 0, 0);
                const TColour unflashed = c;
                c = Flashed(c, cell.Light);

                auto wallMaterial = [&](const TColour& m) {
                    if (hard) {
                        const TColour a = AddClamp(m, -0.2), s = AddClamp(m, 0.5);
                        SetMaterialFull(a.R, a.G, a.B, 1.0, s.R, s.G, s.B, 1.0, m.R, m.G, m.B, 1.0, 128);
                    } else {
                        PlainMaterial(m, shininess);
                    }
                };

                BindTexture(side);
                wallMaterial(c);
                glPushMatrix();
                if (cell.DeepWall) {
                    glTranslated(0, -1, 0);
                    glScaled(1, cell.WallHeight + 1, 1);
                } else {
                    glScaled(1, cell.WallHeight, 1);
                }
                glCallList(OpenBoxList);
                // The top is a shade darker and does not take the flash.
                BindTexture(top);
                wallMaterial(AddClamp(unflashed, -0.1));
                glTranslated(0, 1, 0);
                glCallList(GroundQuadList);
                glPopMatrix();
                break;
            }

            case ckGrate: {
                BindTexture(5);
                PlainMaterial(ColourOf(cell.Colour), 20);
                glPushMatrix();
                glTranslated(0, -0.8, 0);
                glCallList(GroundQuadList);
                BindTexture(6);
                glScaled(1, 0.8, 1);
                // Neighbouring gratings make one open pit; deep walls and
                // pillars already close their side.
                auto pitSide = [this](int32_t nx, int32_t ny) {
                    return GetKind(nx, ny) != ckGrate && !GetDeepWall(nx, ny) && !GetPillarBelow(nx, ny);
                };
                if (pitSide(x + 1, y))
                    glCallList(SideFaceLists[1]);
                if (pitSide(x - 1, y))
                    glCallList(SideFaceLists[0]);
                if (pitSide(x, y + 1))
                    glCallList(SideFaceLists[2]);
                if (pitSide(x, y - 1))
                    glCallList(SideFaceLists[3]);
                glPopMatrix();
                break;
            }

            default:
                break;
            }

            if (cell.PillarBelow) {
                const bool hard = cell.HitPoints >= kIndestructible;
                BindTexture(hard ? 27 : 6);
                PlainMaterial(ColourOf(cell.Colour), hard ? 128 : 30);
                glPushMatrix();
                glTranslated(0, AbyssLevel, 0);
                glScaled(1, std::fabs(AbyssLevel), 1);
                glCallList(OpenBoxList);
                glPopMatrix();
            }
            DisableTexturing();

            if (cell.Object == moBarrel || cell.Object == moBuilding || cell.Object == moCrate) {
                BindTexture(20);
                glEnable(GL_BLEND);
                SetMaterial(1.0, 1.0, 1.0, 0.7, 1.0, 1.0, 1.0, 0.5, 1.0);
                glPushMatrix();
                glTranslated(0, 0.01, 0);
                glDepthMask(GL_FALSE);
                glCallList(GroundQuadList);
                glDepthMask(GL_TRUE);
                glPopMatrix();
                glDisable(GL_BLEND);
                DisableTexturing();
            }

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

    glPushMatrix();
    BindTexture(19);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glTranslated(0, 0.01, 0);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            glPushMatrix();
            glTranslated(x + 0.5, 0, y + 0.5);
            if (cell.TracksX > 0) {
                SetMaterial(1, 1, 1, cell.TracksX, 1, 1, 1, cell.TracksX, 1.0);
                glCallList(GroundQuadList);
            }
            if (cell.TracksY > 0) {
                glRotated(90, 0, 1, 0);
                SetMaterial(1, 1, 1, cell.TracksY, 1, 1, 1, cell.TracksY, 1.0);
                glCallList(GroundQuadList);
            }
            glPopMatrix();
        }
    glPopMatrix();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DisableTexturing();
}

void Tmapa::DrawOverlays(int32_t, int32_t, int32_t)
{
    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const TMapCell& cell = Cell(x, y);
            glPushMatrix();
            glTranslated(x + 0.5, 0, y + 0.5);
            if (cell.GrateHeight >= 0.0)
                DrawOverheadGrating(x, y);
            if (cell.Object == moBuilding)
                DrawBar(cell.HitPoints, cell.MaxHitPoints);
            glPopMatrix();
        }
}

void Tmapa::DrawOverheadGrating(int32_t x, int32_t y)
{
    if (!Inside(x, y))
        return;
    const TMapCell& cell = Cell(x, y);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    BindTexture(16);
    PlainMaterial(Flashed({0.3, 0.3, 0.3}, cell.Light), 20);
    glPushMatrix();
    // Lifted off a wall top at the same height, so the two do not fight.
    if (cell.Kind == ckWall && std::fabs(cell.WallHeight - cell.GrateHeight) < 0.02)
        glTranslated(0, cell.GrateHeight + 0.02, 0);
    else
        glTranslated(0, cell.GrateHeight, 0);
    glRotated(cell.GrateAngle, 0, 1, 0);
    glCallList(GroundQuadList);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
