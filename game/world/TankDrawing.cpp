// Drawing of the tanks. Nothing here changes the game state.
#include "TankDrawing.h"

#include "Game.h"
#include "Map.h"
#include "Player.h"
#include "Tank.h"
#include "WorldDrawing.h"

#include "DrawingHelpers.h"
#include "Globals.h"
#include "MathHelpers.h"
#include "Models.h"
#include "Textures.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int kShadowTexture = 3;
constexpr int kGunnerShadowTexture = 15;
constexpr int kGlowTexture = 30;
constexpr int kGoldAtlasCell = 6;
// Everything a tank draws (model, antenna, gold, shield, shadow) lies within
// this distance of a point half a unit above it.
constexpr double kTankReach = 3.0;

int ModelIndex(int32_t model)
{
    // An unknown model number falls back to model 0, so the display list tables are not read out
    // of range.
    return model >= 0 && model < kTankModelCount ? model : 0;
}

// Blinks two ticks on, two off during the last second of an effect.
bool EffectVisible(int32_t timer)
{
    // Timer 60, 57 and 56 show the effect, 59 and 58 hide it, since the remainder by 4 has to be 0
    // or 1.
    return timer > 0 && (timer > 60 || timer % 4 <= 1);
}

const TTeamColour& ColourOf(const TCzolg* tank)
{
    // Static because a reference is returned: it has to outlive the call when there is no stage to
    // ask.
    static const TTeamColour kNone{};
    return Gra && Gra->Stage ? Gra->Stage->TeamColour(tank->Team) : kNone;
}

} // namespace

// The result is a height offset, zero or negative: 0 stands on the ground, -1 is a full unit below
// it.
double TCzolg::SinkDepth() const
{
    // A new tank rises: a countdown of 60 gives -1, 30 gives -0.5, and 0 leaves it at ground
    // level.
    if (SpawnCountdown > 0)
        return -SpawnCountdown / 60.0;
    // At the end of the stage the player's tank goes down instead: a countdown of 100 gives 0, 50
    // gives -0.5.
    if (Gra && Gra->Stage && Gra->Stage->EndCountdown > 0 && IsPlayerTank())
        return -(100 - Gra->Stage->EndCountdown) / 100.0;
    return 0.0;
}

void ScrollTexture(double speed)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Only the fraction is kept, which looks the same on a repeating texture. At speed 1, frame
    // 150 gives 1.5 and 0.9, so the shift is 0.5 and 0.9.
    glTranslated(FloatMod(FrameCounter * speed * 0.01, 1), FloatMod(FrameCounter * speed * 0.006, 1), 0);
    glMatrixMode(GL_MODELVIEW);
}

// Draws at the current origin and is called twice for a powered tank. The glow pass repeats the
// same shapes with a sphere map; blending, material and the drifting texture matrix are up to the
// caller.
void TCzolg::DrawModel(bool glowPass)
{
    const double tilt = -150 * TurretSway;
    const TBron& weapon = WeaponRow(Weapon);
    const TTankKind& kind = TankKindRow(Kind);
    const int gun = ModelIndex(GunModel);
    const int body = ModelIndex(kind.Model);

    if (glowPass)
        BindSphereMap(kGlowTexture);
    else
        BindTexture(TankModelTexture(weapon.Model));
    glPushMatrix();
    // The gun tilts with the hull, then turns on its own.
    glRotated(BodyAngle, 0, -1, 0);
    glRotated(tilt, 1, 0, 0);
    // Turning back by BodyAngle after the tilt keeps the tilt on the hull's axis, while
    // TurretAngle stays a heading on the map and not an angle relative to the hull.
    glRotated(BodyAngle, 0, 1, 0);
    glRotated(TurretAngle, 0, -1, 0);
    glCallList(TurretList[gun]);
    glPushMatrix();
    // The gun points along negative z here, so a positive recoil slides the barrel backward. Each
    // barrel has its own value, set by Fire.
    glTranslated(0, 0, Recoil[0] / 25);
    glCallList(BarrelList[gun]);
    glPopMatrix();
    if (weapon.Barrels > 1) {
        glPushMatrix();
        glTranslated(0, 0, Recoil[1] / 25);
        glCallList(Barrel2List[gun]);
        glPopMatrix();
    }
    glPopMatrix();

    // The gun took its texture from the weapon; the body takes its own from the tank kind, so it
    // has to be bound again.
    if (glowPass)
        BindSphereMap(kGlowTexture);
    else
        BindTexture(TankModelTexture(kind.Model));
    if (Mobile) {
        glPushMatrix();
        glRotated(BodyAngle, 0, -1, 0);
        glRotated(tilt, 1, 0, 0);
        // The tracks roll by scrolling their texture; the glow keeps the
        // caller's drifting texture instead.
        if (!glowPass) {
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glTranslated(TrackOffset, 0, 0);
            glMatrixMode(GL_MODELVIEW);
        }
        glCallList(TracksList[body]);
        // The hull must not scroll with the tracks, so the matrix is reset between the two lists.
        if (!glowPass)
            ResetTextureMatrix();
        glCallList(HullList[body]);
        glPopMatrix();
    } else {
        glCallList(TowerList);
    }

    if (Sprung) {
        glPushMatrix();
        if (glowPass)
            BindSphereMap(kGlowTexture);
        else
            DisableTexturing();
        glRotated(BodyAngle, 0, -1, 0);
        glRotated(tilt, 1, 0, 0);
        glTranslated(kind.AntennaX, 0.3, kind.AntennaZ);
        glRotated(AngleOf(AntennaSide, AntennaHeight) + 180, 0, 0, 1);
        glRotated(AngleOf(AntennaFore, AntennaHeight) + 180, -1, 0, 0);
        // Moves to the tip of the antenna. The inner push goes back for the mast, and its pop
        // returns to the tip, where the ball is drawn.
        glTranslated(0, AntennaHeight, 0);
        glPushMatrix();
        glTranslated(0, -AntennaHeight, 0);
        glScaled(0.02, AntennaHeight, 0.02);
        glCallList(BoxList);
        glPopMatrix();
        glScaled(0.05, 0.05, 0.05);
        glCallList(SphereList);
        glPopMatrix();
    }

    if (glowPass)
        DisableTexturing();
}

void DrawGoldLoad(const TCzolg* tank)
{
    DisableTexturing();
    SetMaterialColor(1, 1, 1, 1, 1, 1, 120);
    SelectTextureCell(kGoldAtlasCell, 4, 4);
    glPushMatrix();
    glTranslated(0, 1.2, 0);
    // One full turn takes 360 frames.
    const double a = FloatMod(FrameCounter, 360);
    const int32_t n = tank->Gold;
    if (n == 1) {
        glScaled(0.7, 0.7, 0.7);
        glRotated(a, 0, 1, 0);
        glCallList(CrateList);
    } else {
        // A ring of boxes.
        for (int32_t i = 1; i <= n; ++i) {
            glPushMatrix();
            glScaled(0.6, 0.6, 0.6);
            // The boxes are spread evenly: with three they stand at a + 120, a + 240 and a + 360
            // degrees. The scale applies to the shift too, so each lies 0.6 * 0.4 = 0.24 from the
            // axis.
            glRotated(a + 360.0 * i / n, 0, 1, 0);
            glTranslated(0, 0, 0.4);
            glCallList(CrateList);
            glPopMatrix();
        }
    }
    glPopMatrix();
    ResetTextureMatrix();
}

void DrawTanks()
{
    if (!Gra)
        return;
    const TViewVolume view;
    // The tanks are lit by their materials alone; nothing they draw turns
    // colour material back on.
    glDisable(GL_COLOR_MATERIAL);
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        const double sink = tank->SinkDepth();
        // Still entirely below the ground in the first tick of its rise.
        if (sink < -0.99)
            continue;
        // Each tank sets all the other state it draws with, so one off the
        // screen can be left out.
        if (!view.SphereVisible(tank->X, sink + 0.5, tank->Y, kTankReach))
            continue;
        glPushMatrix();
        glTranslated(tank->X, 0, tank->Y);
        glTranslated(0, sink, 0);

        BindTexture(tank->Mobile ? kShadowTexture : kGunnerShadowTexture);
        glEnable(GL_BLEND);
        SetMaterial(1, 1, 1, 0.7, 1, 1, 1, 0.7, 1);
        // This push is undone inside DrawShadowSquareAndPop, so the tank below is drawn without
        // the shadow's turn and lift.
        glPushMatrix();
        const double ground = tank->Map ? tank->Map->GroundHeight(tank->CellX(), tank->CellY()) : 0.0;
        // The small lift keeps the shadow from flickering against the ground it lies on.
        glTranslated(0, ground + 0.01, 0);
        glRotated(tank->BodyAngle + 90, 0, -1, 0);
        DrawShadowSquareAndPop();

        const TTeamColour& team = ColourOf(tank);
        SetMaterialColor(team.Colour[0], team.Colour[1], team.Colour[2], team.Light[0], team.Light[1],
                         team.Light[2], 127);

        // Applied after the shadow, which therefore stays still while the tank bobs. Adding Id
        // shifts the phase, so tanks don't move in step.
        if (tank->Flying)
            glTranslated(0, 0.04 * std::sin(tank->Id + FrameCounter / 13.0), 0);

        tank->DrawModel(false);

        if (EffectVisible(tank->PowerTimer)) {
            SetMaterial(1, 0.1, 0.1, 0.9, 1, 1, 1, 0.7, 100);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            ScrollTexture(1.0);
            // The glow is added onto the colours already there and must not write depth, or it
            // could hide what is drawn later. Depth writes, blend function and texture matrix are
            // all put back for the next drawing.
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glMaterialf(GL_FRONT, GL_SHININESS, 90);
            tank->DrawModel(true);
            glMaterialf(GL_FRONT, GL_SHININESS, 17);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            ResetTextureMatrix();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }

        if (tank->Gold > 0)
            DrawGoldLoad(tank);

        // The shield comes after the solid parts of this tank, because it is blended over them.
        if (EffectVisible(tank->ShieldTimer)) {
            BindTexture(kGlowTexture);
            glEnable(GL_BLEND);
            SetMaterial(1, 0, 0.8, 0.7, 1, 0.6, 1, 1, 120);
            ScrollTexture(0.5);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glPushMatrix();
            glTranslated(0, 0.3, 0);
            glScaled(1.5, 1.5, 1.5);
            glCallList(SphereList);
            glPopMatrix();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            ResetTextureMatrix();
            glDisable(GL_BLEND);
        }
        glPopMatrix();
    }
}

void DrawTankMarkers()
{
    if (!Gra)
        return;
    glColor4d(1, 1, 1, 1);
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        glPushMatrix();
        glTranslated(tank->X, 0, tank->Y);
        if (tank->IsPlayerTank()) {
            glPushMatrix();
            glEnable(GL_BLEND);
            const TTeamColour& team = ColourOf(tank);
            double r = team.Colour[0];
            double g = team.Colour[1];
            double b = team.Colour[2];
            // The marker follows the tank's rise: a sink of -1 puts it at height 0, -0.5 at 2, and
            // 0 at 4.
            double h = 4 * tank->SinkDepth() + 4;
            // A new tank's marker pulses so the player finds it.
            const bool fresh = tank->Age < 300;
            if (fresh) {
                const double pulse = 0.5 * std::sin(FrameCounter / 5.0);
                r += pulse;
                g += pulse;
                b += pulse;
                // The factor swings between 0.5 and 1, so over a tank at ground level the marker
                // moves between heights 2 and 4.
                h *= 0.5 + std::fabs(0.5 * std::sin(FrameCounter / 17.0));
            }
            SetMaterial(r, g, b, 0.5, 1, 1, 1, 1, 120);
            glTranslated(0, h, 0);
            glRotated(FloatMod(FrameCounter, 360), 0, 1, 0);
            if (fresh) {
                // The width swings between 1 and 2 in the same rhythm as the colour, so the marker
                // is widest when brightest.
                const double s = 1.5 + 0.5 * std::sin(FrameCounter / 5.0);
                glScaled(s, 1, s);
            }
            glCallList(MarkerList);
            glDisable(GL_BLEND);
            glPopMatrix();
        }
        // Outside the marker's push and pop, so the bar takes on neither its spin nor its height.
        DrawBar(tank->Strength, tank->MaxStrength);
        glPopMatrix();
    }
}
