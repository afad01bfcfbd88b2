/*
 * Prints the between-stage caption in white at the X that the update step computes, with the level
 * number read from the running game.
 */
#include "InfoScreen.h"

#include "DrawingHelpers.h"
#include "Game.h"

namespace {

void DrawCaption(const std::string& text, double x)
{
    Begin2D(640, 480);
    glColor3d(1.0, 1.0, 1.0);
    PrintText(text, 1, x, 240.0, 6.0);
    End2D();
}

// Falls back to 0 when Gra is nullptr.
int32_t CurrentLevel() { return Gra ? Gra->Level : 0; }

} // namespace

void TInfoScreen::Draw()
{
    if (Kind == isNextLevel)
        DrawNextLevel();
    else if (Kind == isRetryLevel)
        DrawRetryLevel();
}

void TInfoScreen::DrawNextLevel() { DrawCaption(KindText(isNextLevel, CurrentLevel()), X); }

void TInfoScreen::DrawRetryLevel() { DrawCaption(KindText(isRetryLevel, CurrentLevel()), X); }
