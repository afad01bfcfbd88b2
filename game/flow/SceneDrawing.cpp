/*
 * Draws one frame of the running stage, from the camera set-up through the world to the captions.
 * World parts share a modelview matrix holding the camera and a shift that centres the map, so the
 * order of the matrix calls matters as much as the drawing order.
 */
#include "Camera.h"
#include "Captions.h"
#include "Display.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "Item.h"
#include "Map.h"
#include "Particle.h"
#include "Projectile.h"
#include "TankDrawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

// GL lights 1 to 7 are the stage's; light 0 is the frame's directional light.
constexpr int kStageLightSlots = 7;

void SetupStageLights(const TEtap& stage)
{
    SetLightColor(GL_LIGHT0, stage.Ambient[0], stage.Ambient[1], stage.Ambient[2]);
    const int count = static_cast<int>(std::min<size_t>(stage.Lights.size(), kStageLightSlots));
    for (int i = 0; i < count; ++i) {
        const TStageLight& light = stage.Lights[static_cast<size_t>(i)];
        SetupSpotLight(GL_LIGHT1 + i, light.Position[0], light.Position[1], light.Position[2], light.Direction[0],
                       light.Direction[1], light.Direction[2], light.Colour[0], light.Colour[1], light.Colour[2]);
    }
    // GL keeps lights enabled between frames, so unused slots are switched off: with 2 stage
    // lights, GL_LIGHT3 to GL_LIGHT7.
    for (int i = count; i < kStageLightSlots; ++i)
        glDisable(GL_LIGHT1 + i);
}

} // namespace

void TGra::Draw()
{
    if (!View || !Map || !Stage)
        return;
    // The camera logic sees the window only through this.
    CameraScreenWidth = ScreenWidth;
    CameraScreenHeight = ScreenHeight;

    const TWidok& view = *View;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    gluLookAt(view.Eye[0], view.Eye[1], view.Eye[2], view.Centre[0], view.Centre[1], view.Centre[2], view.Up[0],
              view.Up[1], view.Up[2]);
    ReadBillboardVectors();
    // Puts the middle of the map at the origin: a 20 by 10 map moves by -10 and -5.
    glTranslated(-Map->Width / 2.0, 0.0, -Map->Height / 2.0);
    // GL transforms a light's position by the modelview matrix current when it is set, so this
    // follows the camera and the shift.
    SetupStageLights(*Stage);

    Map->Draw(0, 0, 0);
    DrawItems();
    DrawTanks();
    DrawProjectiles();
    Map->DrawOverlays(0, 0, 0);
    DrawParticles();
    DrawTankMarkers();

    if (Info && !GameInfoScreen)
        Info->Draw();
    if (ScreenInfo)
        ScreenInfo->Draw();
    if (ScoreInfo)
        ScoreInfo->Draw();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    // Drawn after the pop, thus without the camera and the map's shift.
    if (GameInfoScreen)
        GameInfoScreen->Draw();
}
