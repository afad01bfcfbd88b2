// The centre caption, the briefing and pause panel, the heads-up display and
// the mission banner of the running game.
#pragma once

#include <cstdint>
#include <string>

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
    void Draw(); // drawing library
};

class TScreenInfo {
public:
    int32_t AlarmTicks = 0;

    void Update();
    void Draw(); // drawing library
};
