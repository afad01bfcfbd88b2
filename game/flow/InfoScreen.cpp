/*
 * Steps the between-stage caption's countdown, derives its horizontal position from it, and
 * formats its text by kind.
 */
#include "InfoScreen.h"

#include <cstdio>

std::unique_ptr<TInfoScreen> InfoScreen;

TInfoScreen::TInfoScreen(int32_t kind) : Kind(kind) {}

void TInfoScreen::Update()
{
    // X comes from the count before this step's decrement: with HoldTicks at 150, 190 gives 960,
    // 170 down to 20 give 320, and 0 gives -320.
    const int32_t c = Counter;
    const int32_t h = HoldTicks;
    if (c > h + 20)
        X = (c - h - 20) / 20.0 * 640.0 + 320.0; // sliding in from the right
    else if (c >= 20)
        X = 320.0;
    else
        X = 320.0 - (20 - c) / 20.0 * 640.0; // sliding out to the left
    if (c > 0)
        Counter = c - 1;
}

std::string TInfoScreen::KindText(int32_t kind, int32_t level)
{
    const char* format = nullptr;
    if (kind == isNextLevel)
        format = "Prepare for the next level: %d";
    else if (kind == isRetryLevel)
        format = "Mission failed!\rTry again the level: %d";
    else
        return {};
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, format, level);
    return buffer;
}
