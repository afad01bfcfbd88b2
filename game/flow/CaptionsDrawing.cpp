/*
 * Draws the overlays through GL inside a 640 x 480 Begin2D/End2D pair, frames first and text on
 * top. The panels take their texts from Layout and need the global Gra, drawing nothing without
 * it; the caption prints its own text.
 */
#include "Captions.h"

#include "DrawingHelpers.h"
#include "Game.h"
#include "Textures.h"

void PrintOverlayTexts(const std::vector<TOverlayText>& lines)
{
    for (const TOverlayText& line : lines) {
        glColor4d(line.Colour[0], line.Colour[1], line.Colour[2], line.Colour[3]);
        PrintText(line.Text, line.Align, line.X, line.Y, line.Size);
    }
}

void TInfo::Draw()
{
    Begin2D(640, 480);
    glColor3d(1.0, 1.0, 1.0);
    PrintText(Text, 1, 320.0, 240.0, Size());
    End2D();
}

void TGameInfoScreen::Draw()
{
    if (!Gra)
        return;
    Begin2D(640, 480);
    // The frame uses the same Offset as its text; at -480 its top edge is at -30, off the screen.
    DrawFramedRect(256, 256, 30.0, 30.0 + Offset, 610.0, 450.0 + Offset, 1.0, 0.4, 0.4, 0.5, 0.5, 0.0, 0.0, 0.0,
                   0.6);
    PrintOverlayTexts(Layout(*Gra));
    End2D();
}

void TScoreInfo::Draw()
{
    if (!Gra)
        return;
    Begin2D(640, 480);
    // The menu picture shows through the panel at half strength.
    BindTexture(24);
    DrawFramedRect(256, 512, 0.0, Height - 240.0, 120.0, Height, 1.0, 1.0, 1.0, 1.0, 0.5, 0.0, 0.0, 0.0, 0.0);
    DisableTexturing();
    PrintOverlayTexts(Layout(*Gra));
    End2D();
}

void TScreenInfo::Draw()
{
    if (!Gra)
        return;
    Begin2D(640, 480);
    PrintOverlayTexts(Layout(*Gra));
    End2D();
}
