// The full-screen caption between stages: it slides in from the right, stands
// in the middle and slides out to the left while the whole game is frozen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum TInfoScreenKind : int32_t { isNextLevel = 0, isRetryLevel = 1 };

class TInfoScreen {
public:
    int32_t Kind;
    int32_t Counter = 190;   // process steps left
    int32_t HoldTicks = 150; // slides in above HoldTicks + 20, out below 20
    double X = 960.0;        // horizontal centre in the 640 x 480 overlay

    explicit TInfoScreen(int32_t kind);
    void Update();
    // The text of a kind of caption for the given level number; empty for an
    // unknown kind. A carriage return starts the second line.
    static std::string KindText(int32_t kind, int32_t level);
    std::string Text(int32_t level) const { return KindText(Kind, level); }
    void Draw(); // drawing library: nothing for an unknown kind
    void DrawNextLevel();
    void DrawRetryLevel();
};

// Set while a between-stage caption shows; the main loop frees it once
// Counter has run out.
extern std::unique_ptr<TInfoScreen> InfoScreen;
