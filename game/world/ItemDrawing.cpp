// Drawing of the items: spinning, bobbing boxes with a shadow below.
#include "Item.h"

#include "DrawingHelpers.h"
#include "Game.h"
#include "Models.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The item atlas holds 4 x 4 cells, one per kind.
constexpr int kAtlasColumns = 4;
constexpr int kAtlasRows = 4;
constexpr double kAppearTicks = 40.0;

} // namespace

void DrawItems()
{
    if (Gra == nullptr)
        return;
    for (int32_t i = 0; i < Gra->Items.Count(); ++i) {
        const TPrzedmiot& item = *Gra->Items[i];
        const double height = std::fabs(std::sin(item.BobPhase / 16.0) * 0.35);

        // The shadow stays on the floor level and does not grow in.
        ResetTextureMatrix();
        BindTexture(15);
        glEnable(GL_BLEND);
        SetMaterial(1, 1, 1, 0.5 - 0.5 * height, 1, 1, 1, 0.4, 1);
        glPushMatrix();
        glTranslated(item.X + 0.5, 0.01, item.Y + 0.5);
        glRotated(item.BobPhase, 0, 1, 0);
        glScaled(0.8, 1, 0.8);
        DrawShadowSquareAndPop();

        SetMaterialColor(1, 1, 1, 1, 1, 1, 40);
        SelectTextureCell(item.Kind, kAtlasColumns, kAtlasRows);
        glPushMatrix();
        glTranslated(item.X + 0.5, height, item.Y + 0.5);
        glRotated(item.BobPhase, 0, 1, 0);
        if (item.Appear > 0) {
            const double scale = 1 - item.Appear / kAppearTicks;
            glScaled(scale, scale, scale);
        }
        glCallList(CrateList);
        glPopMatrix();
    }
    ResetTextureMatrix();
    // The box list binds the atlas; what is drawn after the items expects
    // texturing off.
    DisableTexturing();
}
