// The centre caption, the briefing and pause panel, the heads-up display and
// the mission banner of the running game.
//
// The texts of every overlay and where they go are worked out here without
// GL (the ...Layout methods, in 640 x 480 overlay units); the Draw methods
// print exactly those lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TGra;

// One PrintText call of an overlay: Align 0 left, 1 centred, 2 right.
struct TOverlayText {
    std::string Text;
    uint8_t Align = 0;
    double X = 0.0;
    double Y = 0.0;
    double Size = 0.0;
    double Colour[4] = {1, 1, 1, 1};
};

// A line of an overlay in its colour.
TOverlayText OverlayLine(std::string text, uint8_t align, double x, double y, double size, double r, double g,
                         double b, double a = 1.0);

// One number put into a text through a printf format that takes a long long
// ("%lld", "%.8lld").
std::string FormatNumber(const char* format, long long value);

// Prints the lines in their colours (drawing library; inside Begin2D).
void PrintOverlayTexts(const std::vector<TOverlayText>& lines);

class TInfo {
public:
    std::string Text;
    int32_t Remaining = 0;
    int32_t Total = 0;
    bool Done = false;

    TInfo(const std::string& text, int32_t ticks);
    void Restart();
    void Update();
    void Finish();
    // Glyph size of the caption now: it zooms in over the first 30 ticks and
    // shrinks away over its last ones.
    double Size() const;
    void Draw(); // drawing library
};

enum TGameInfoKind : int32_t { gikBriefing = 0, gikPause = 1 };

class TGameInfoScreen {
public:
    int32_t Kind;
    bool Auto;
    double Offset = -480.0;
    double TargetOffset = 0.0;
    bool Closing = false;
    bool Done = false;

    TGameInfoScreen(int32_t kind, bool autoPause);
    void Update();
    void Close();
    // The title, the stage description and the objectives of the game's
    // current stage, moved up by Offset.
    std::vector<TOverlayText> Layout(const TGra& game) const;
    void Draw(); // drawing library
};

class TScoreInfo {
public:
    double BaseHeight;
    double ExtraHeight;
    double Height = 0.0;
    double TargetHeight = 0.0;
    int32_t ShowTicks = 0;

    TScoreInfo(double baseHeight, double extraHeight);
    void Reset();
    void Show();
    void Hide();
    bool IsShown() const;
    void Update();
    // Score, level, lives, grenades and the objective counters at the
    // current Height.
    std::vector<TOverlayText> Layout(const TGra& game) const;
    void Draw(); // drawing library
};

class TScreenInfo {
public:
    int32_t AlarmTicks = 0;

    void Update();
    // The mission outcome once decided, and the blinking building alarm.
    std::vector<TOverlayText> Layout(const TGra& game) const;
    void Draw(); // drawing library
};
