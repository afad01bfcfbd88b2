// The title screen's frame: the waving logo, the turning preview of the
// profile's tank, the menu panel, the tank's statistics and the credits.
#include "TitleScreen.h"

#include "Cp1250.h"
#include "NumericRules.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Globals.h"
#include "MathHelpers.h"
#include "Profile.h"
#include "Textures.h"
#include "WorldBase.h"
#include "WorldDrawing.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Passed to PrintText as the side of the text that its X fixes: credits at 620 end there, while
// the stat labels at 93 begin there.
enum : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Builds the logo as a height field h on a 30 by 10 grid. Each height averages a sine running
// along j and a cosine running along i, so it stays within -1 to 1, and t / 12 moves both waves on
// every frame.
void DrawTitleScene()
{
    glPushMatrix();
    BindTexture(23);
    const double t = FrameCounter;
    // The wavelengths drift slowly between 1.5 and 5.5. The 3.5 offset keeps them above zero,
    // which matters because a and b are divisors below.
    const double a = 2 * std::sin(t / 180) + 3.5;
    const double b = 2 * std::cos(t / 154) + 3.5;
    double h[31][11];
    for (int i = 0; i <= 30; ++i)
        for (int j = 0; j <= 10; ++j)
            h[i][j] = 0.5 * (std::sin(j / b + t / 12) + std::cos(i / a + t / 12));
    // Normals come from forward differences, so h needs one more row and column than this array:
    // normal[29][9] reads h[30][9] and h[29][10].
    float normal[30][10][3];
    for (int i = 0; i <= 29; ++i)
        for (int j = 0; j <= 9; ++j) {
            normal[i][j][0] = static_cast<float>(-(h[i + 1][j] - h[i][j]));
            normal[i][j][1] = 1.0f;
            normal[i][j][2] = static_cast<float>(-(h[i][j + 1] - h[i][j]));
            NormalizeVector(normal[i][j]);
        }

    glColor3d(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
    SetMaterial(0.5, 0.5, 0.5, 1, 1, 1, 1, 1, 90);
    // Each strip gives its far edge before its near one, which winds it clockwise as seen from the
    // eye at positive z. Under OpenGL's default winding that is the back face, so front faces are
    // culled here and the usual mode is set again after the loop.
    glCullFace(GL_FRONT);
    glTranslated(-4, 0, -10);
    for (int i = 0; i <= 29; ++i) {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= 9; ++j) {
            // The last strip has no normals of its own on its far edge; it
            // borrows those of the column before.
            const int far = i + 1;
            // The height is borrowed too: for i = 29 the edge at far = 30 is placed at x = 8 but
            // takes h[29], so the last strip is level from side to side.
            const int shapeColumn = far <= 29 ? far : 29;
            glNormal3fv(normal[shapeColumn][j]);
            glTexCoord2d(far / 30.0, j / 10.0);
            glVertex3d(far * 4.0 / 15.0, 0.3 * j, h[shapeColumn][j]);
            glNormal3fv(normal[i][j]);
            glTexCoord2d(i / 30.0, j / 10.0);
            glVertex3d(i * 4.0 / 15.0, 0.3 * j, h[i][j]);
        }
        glEnd();
    }
    glCullFace(GL_BACK);
    glPopMatrix();
}

// Opaque when the profile can afford the part, a ghost otherwise.
void PreviewMaterial(bool affordable)
{
    // A ghost leaves GL_BLEND enabled, and the caller must disable it once the part is drawn.
    const double alpha = affordable ? 1.0 : 0.2;
    if (!affordable)
        glEnable(GL_BLEND);
    SetMaterial(0.3, 0.4, 0.2, alpha, 1, 1, 1, alpha, 60);
}

// Shows the chosen weapon and hull even when they cost too much. Each is judged by its own price:
// with experience 250, a gun priced 300 is a ghost on a solid hull priced 200.
void DrawProfileTank()
{
    const TProfil& profile = *Profil;
    const TBron& weapon = WeaponRow(profile.Weapon);
    const TTankKind& kind = TankKindRow(profile.Model);

    glPushMatrix();
    glTranslated(1, 0, 2);
    glColor3d(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
    // A third of a degree per frame, so a full turn takes 1080 frames.
    glRotated(FloatMod(FrameCounter / 3.0, 360), 0, 1, 0);

    SetMaterial(0.02, 0.04, 0.15, 1, 0.7, 0.7, 1, 1, 100);
    BindTexture(5);
    glPushMatrix();
    glScaled(3, 1, 3);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Slides the ground texture under the tank, one whole texture every 400 frames. The texture
    // matrix must be reset afterwards, or the shift would carry over to the textures that follow.
    glTranslated(0, FloatMod(FrameCounter / 400.0, 1), 0);
    glMatrixMode(GL_MODELVIEW);
    glCallList(GroundQuadList);
    ResetTextureMatrix();
    glPopMatrix();

    // The shadow is the tank's own, a unit square like every tank shadow of
    // the world, not stretched with the platform.
    glPushMatrix();
    BindTexture(profile.Model == 4 ? 15 : 3);
    glEnable(GL_BLEND);
    SetMaterial(1, 1, 1, 0.7, 1, 1, 1, 0.7, 1);
    // Lifted slightly so that the shadow does not fight the ground for depth. The matrix pushed
    // for it is popped by DrawShadowSquareAndPop.
    glTranslated(0, 0.01, 0);
    DrawShadowSquareAndPop();

    // The model number indexes the display lists, so it is held within them.
    const int32_t gunModel = std::clamp(weapon.Model, 0, kTankKindCount - 1);
    const bool gunAffordable = weapon.Price <= profile.Experience;
    PreviewMaterial(gunAffordable);
    BindTexture(TankModelTexture(gunModel));
    glCallList(TurretList[gunModel]);
    glCallList(BarrelList[gunModel]);
    if (weapon.Barrels > 1)
        glCallList(Barrel2List[gunModel]);
    if (!gunAffordable)
        glDisable(GL_BLEND);

    const int32_t bodyModel = std::clamp(kind.Model, 0, kTankKindCount - 1);
    const bool bodyAffordable = kind.Price <= profile.Experience;
    PreviewMaterial(bodyAffordable);
    BindTexture(TankModelTexture(bodyModel));
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslated(FloatMod(FrameCounter / 400.0, 1), 0, 0);
    glMatrixMode(GL_MODELVIEW);
    // Only the tracks are drawn with the sliding texture; the matrix is reset before the hull.
    glCallList(TracksList[bodyModel]);
    ResetTextureMatrix();
    glCallList(HullList[bodyModel]);

    DisableTexturing();
    // The origin moves to the antenna's mount, leans 10 degrees towards positive z and climbs 0.4
    // to the tip. The rod is then placed 0.4 back down, and the small ball sits at the tip itself.
    glTranslated(kind.AntennaX, 0.3, kind.AntennaZ);
    glRotated(-10, -1, 0, 0);
    glTranslated(0, 0.4, 0);
    glPushMatrix();
    glTranslated(0, -0.4, 0);
    glScaled(0.01, 0.4, 0.01);
    glCallList(BoxList);
    glPopMatrix();
    glPushMatrix();
    glScaled(0.05, 0.05, 0.05);
    glCallList(SphereList);
    glPopMatrix();

    // Blending lasts until here because the antenna shares the hull's material and fades with it.
    if (!bodyAffordable)
        glDisable(GL_BLEND);
    glPopMatrix();
}

// Maps min to max onto w - 1 pixels and splits the filled part into equal segments with a
// one-pixel gap. Strength 187.5 on the 60 to 315 scale would fill half of 119, or 59.5 pixels. Max
// must differ from min, and zero segments leave only the frame.
void DrawStatBar(int32_t segments, double x, double y, double w, double h, double value, double min, double max)
{
    BindTexture(31);
    DrawFramedRect(32, 32, x, y, x + w, y + h, 1, 0.5, 0.3, 1.0, 1, 0.3, 0.1, 1.0, 1);
    const double f = (value - min) / (max - min) * (w - 1);
    for (int32_t k = 0; k < segments; ++k)
        DrawFramedRect(32, 32, x + 1 + k * f / segments, y + 2, x + (k + 1) * f / segments, y + h - 2, 0, 0, 0, 0,
                       0, 1, 1, 0.2, 1);
    DisableTexturing();
}

void DrawTankStats()
{
    const TProfil& profile = *Profil;
    BindTexture(27);
    DrawFramedRect(256, 256, 80, 175, 360, 275, 2, 1, 1, 1, 0.1, 0, 0, 0, 0.15);
    DisableTexturing();

    double speed = 0, turnRate = 0;
    int32_t strength = 0, grenades = 0, load = 0, damage = 0, bonus = 0;
    TankStats(profile.TechLevel, profile.Model, speed, turnRate, strength, grenades, load);
    WeaponDamage(profile.TechLevel, profile.Weapon, damage, bonus);

    glColor3d(1, 1, 0.5);
    PrintText("SPEED", kAlignLeft, 93, 245, 5);
    PrintText("STRENGTH", kAlignLeft, 93, 230, 5);
    PrintText("GRENADES", kAlignLeft, 93, 215, 5);
    PrintText("FIREPOWER", kAlignLeft, 93, 200, 5);
    PrintText("LOAD CAPACITY", kAlignLeft, 93, 185, 5);

    DrawStatBar(1, 230, 240, 120, 10, static_cast<double>(Round(speed * 1000)), 12, 42);
    DrawStatBar(1, 230, 225, 120, 10, strength, 60, 315);
    // The count is both the value and the number of segments, so each grenade keeps the same
    // width, 119 / 4 = 29.75 pixels, however many there are.
    DrawStatBar(grenades, 230, 210, 120, 10, grenades, 0, 4);
    DrawStatBar(1, 230, 195, 120, 10, static_cast<double>(damage) + bonus, 0, 40);
    DrawStatBar(load, 230, 180, 120, 10, load, 0, 4);

    if (TechLevelCost(profile.TechLevel) > profile.Experience)
        glColor3d(1, 0, 0);
    else
        glColor3d(1, 1, 0.5);
    // The stored level is five higher than the one shown, so 6 prints as 1. The LL suffix makes
    // the argument 64-bit, as %lld requires.
    PrintText(FormatNumber("tech level: %lld", profile.TechLevel - 5LL), kAlignLeft, 95, 265, 7);
}

void DrawCredits()
{
    // Held to the seven entries of Credits. The page and its ticks are read from the global
    // Winieta, which must therefore be set before the credits are drawn.
    const int32_t page = std::clamp(Winieta->CreditPage, 0, 6);
    const double n = Winieta->CreditTicks;
    const double d = Winieta->CreditDuration();
    double alpha = 1.0;
    // Fades in over the first 20 ticks and out over the last 20: on a page lasting 200 ticks,
    // alpha is 0.5 at tick 10 and again at tick 190.
    if (n <= 20)
        alpha = n / 20;
    else if (n >= d - 20)
        alpha = (d - n) / 20;
    glColor4d(0.4, 0.5, 1.0, alpha);
    const TCreditsPlacement& at = CreditsPlacement;
    PrintText(Credits[static_cast<size_t>(page)].first, kAlignRight, at.X, at.HeadingY, at.Size);
    glColor4d(0.7, 0.8, 1.0, alpha);
    PrintText(Credits[static_cast<size_t>(page)].second, kAlignRight, at.X, at.LineY, at.Size);
}

} // namespace

// Draws the 3D part under its own camera, then the 640 x 480 overlay on top. Gra selects the
// variant: without a game the logo and credits appear, between stages the upgrade headline does.
void TWinieta::Draw()
{
    // The helpers below dereference Profil without checking it.
    if (!Profil)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 1, 7, 0, 0, 0, 0, 1, 0);

    // The zero fourth component makes this a directional light. OpenGL transforms the position by
    // the current modelview matrix, so it has to be set after gluLookAt to stay fixed in the
    // scene.
    const GLfloat lightPosition[4] = {50, 40, 50, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    SetLightColor(GL_LIGHT0, 0.9, 0.9, 0.9);
    for (GLenum light = GL_LIGHT1; light <= GL_LIGHT7; ++light)
        glDisable(light);

    if (!Gra)
        DrawTitleScene();
    DrawProfileTank();
    glPopMatrix();

    // In the overlay y grows upwards: the menu panel spans 10 to 165, the statistics stand above
    // it from 175 to 275, and the profile lines come above those.
    Begin2D(640, 480);
    glColor3d(1, 1, 1);
    BindTexture(6);
    DrawFramedRect(32, 32, 20, 10, 620, 165, 2, 1, 1, 1, 0.1, 0, 0.2, 0.9, 0.1);
    DisableTexturing();

    PrintOverlayTexts(MenuLayout());

    glColor3d(1, 0, 0);
    // Names are UTF-8; the font draws code page 1250, which every name the
    // chooser accepts fits.
    PrintText("PROFILE: " + ShownInCp1250(Profil->Name), kAlignLeft, 60, 310, 9);
    PrintText(FormatNumber("EXPERIENCE: %lld", static_cast<long long>(Profil->Experience)), kAlignLeft, 60, 290, 6);

    DrawTankStats();

    if (!Gra)
        DrawCredits();
    else {
        glColor3d(0.8, 0.82, 1.0);
        PrintText("UPGRADE YOUR TANK", kAlignCentre, 320, 400, 13);
    }
    End2D();
}
