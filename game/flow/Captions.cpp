/*
 * Keeps the state of the running game's overlays and turns it into positioned, coloured text lines
 * without drawing. TGra's update advances the timers and sliding offsets tick by tick, and the
 * Layout methods read them to place text at that moment. The briefing panel and the heads-up
 * display both take their goals from Objectives, so they agree on counts and state. Closing an
 * overlay is done in steps: a Done flag is raised here, and TGra::Update then frees the object.
 */
#include "Captions.h"

#include "Game.h"
#include "KeyBindings.h"
#include "Map.h"
#include "MathHelpers.h"
#include "Player.h"
#include "Tank.h"
#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------- TInfo

TInfo::TInfo(const std::string& text, int32_t ticks) : Text(text), Remaining(ticks), Total(ticks) {}

// With Total 100, Remaining is raised to at least 70, where Size gives exactly 6; a caption still
// zooming in keeps its higher count.
void TInfo::Restart()
{
    // A message posted again stays at full size instead of zooming in anew.
    Remaining = std::max(Remaining, Total - 30);
}

void TInfo::Update()
{
    --Remaining;
    if (Remaining <= 0)
        Finish();
}

void TInfo::Finish() { Done = true; }

// With Total 100 the size falls from 96 at Remaining 100 to 6 at 70, stays 6 down to 30, then runs
// 5 at 29 to 0 at 24 and is held at 0 from there. When Total is below 60 the first and last ranges
// overlap and the zoom-in wins.
double TInfo::Size() const
{
    double size;
    if (Remaining >= Total - 30)
        size = (static_cast<double>(Remaining) - (static_cast<double>(Total) - 30.0)) * 3.0 + 6.0;
    else if (Remaining < 30)
        size = static_cast<double>(Remaining) - 24.0;
    else
        size = 6.0;
    return std::max(size, 0.0);
}

// ---------------------------------------------------------------- TGra

void TGra::ShowMessage(const std::string& text, int32_t ticks)
{
    // World updates post "Game Over" again and again; restarting the same text holds it on screen
    // instead of rebuilding it each time. The restarted caption keeps its old Total, and ticks is
    // used just for a new text.
    if (Info && Info->Text == text)
        Info->Restart();
    else
        Info = std::make_unique<TInfo>(text, ticks);
}

void TGra::Pause(bool autoPause)
{
    // A panel already open stays as it is, so pausing during the briefing changes nothing.
    if (!GameInfoScreen)
        GameInfoScreen = std::make_unique<TGameInfoScreen>(gikPause, autoPause);
}

void TGra::Unpause()
{
    // This starts the slide-out; the world stays frozen until the panel reports Done and is freed.
    if (GameInfoScreen)
        GameInfoScreen->Close();
}

// Stays true while an automatic pause panel is still sliding out.
bool TGra::IsAutoPaused() const { return GameInfoScreen && GameInfoScreen->Kind == gikPause && GameInfoScreen->Auto; }

TOverlayText OverlayLine(std::string text, uint8_t align, double x, double y, double size, double r, double g,
                         double b, double a)
{
    TOverlayText line;
    line.Text = std::move(text);
    line.Align = align;
    line.X = x;
    line.Y = y;
    line.Size = size;
    line.Colour[0] = r;
    line.Colour[1] = g;
    line.Colour[2] = b;
    line.Colour[3] = a;
    return line;
}

std::string FormatNumber(const char* format, long long value)
{
    // Output is cut to 95 characters plus the terminator.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// ---------------------------------------------------------------- objectives

namespace {

struct TColour {
    double R, G, B, A;
};

constexpr TColour kWhite{1.0, 1.0, 1.0, 1.0};
constexpr TColour kImpossible{1.0, 0.0, 0.0, 1.0};
// The low alpha makes a met objective fade into the background rather than vanish.
constexpr TColour kMet{0.0, 1.0, 0.0, 0.2};
constexpr TColour kCount{0.2, 0.7, 1.0, 1.0};
constexpr TColour kDescription{1.0, 0.5, 0.0, 1.0};
constexpr TColour kBoss{1.0, 0.0, 0.0, 1.0};
constexpr TColour kSuccess{0.3, 1.0, 0.3, 1.0};
constexpr TColour kFailure{1.0, 0.3, 0.3, 1.0};
constexpr TColour kAlarm{1.0, 0.0, 0.0, 1.0};

// One objective of the stage as both the panel and the heads-up display
// show it.
struct TObjectiveLine {
    const char* Heading;  // panel
    const char* Label;    // heads-up display
    // Built from the same number as Count: the panel prints this sentence, the heads-up display
    // the bare number.
    std::string CountLine;
    int32_t Count;
    bool Met;
    bool Impossible;
    bool GoldWarning;
};

// The objectives that apply to the stage, in the order they are listed.
std::vector<TObjectiveLine> Objectives(const TGra& game)
{
    std::vector<TObjectiveLine> lines;
    if (!game.Stage)
        return lines;
    const TEtap& stage = *game.Stage;
    const Tmapa* map = game.Map.get();
    if (stage.KillsNeeded > 0) {
        // Kills beyond the target count as none left: 7 kills of 5 needed shows 0, not -2.
        const int32_t left = std::max(stage.KillsNeeded - stage.Kills, 0);
        lines.push_back({"destroy enemy tanks:", "enemy", FormatNumber("  %lld tank(s) to destroy", left), left,
                         game.KillTargetMet(), game.KillTargetImpossible(), false});
    }
    if (stage.DestroyBuildings) {
        const int32_t left = game.EnemyBuildingCount(map);
        lines.push_back({"Destroy enemy buildings:", "Buildings", FormatNumber("  %lld building(s) left", left), left,
                         game.EnemyBuildingsDestroyed(map), false, false});
    }
    if (stage.DefendBuildings) {
        const int32_t left = game.OwnBuildingCount(map);
        // Defending is not marked as met here; the line keeps its normal colour until the
        // buildings are lost.
        lines.push_back({"Defend your buildings:", "Defend", FormatNumber("  %lld building(s) left", left), left, false,
                         game.OwnBuildingsLost(map), false});
    }
    if (stage.GoldMission) {
        lines.push_back({"take the gold to base:", "gold", FormatNumber("  %lld gold needed", stage.GoldNeeded),
                         stage.GoldNeeded, game.GoldTargetMet(), game.GoldTargetImpossible(),
                         stage.AnyTeamCarriesGold});
    }
    return lines;
}

// Impossible wins over met.
TColour StateColour(const TObjectiveLine& line, const TColour& normal)
{
    if (line.Impossible)
        return kImpossible;
    if (line.Met)
        return kMet;
    return normal;
}

TOverlayText Line(const std::string& text, uint8_t align, double x, double y, double size, const TColour& c)
{
    return OverlayLine(text, align, x, y, size, c.R, c.G, c.B, c.A);
}

// A column of text lines going down the screen; each line takes its own
// height plus a spacing of 5.
class TTextColumn {
public:
    TTextColumn(std::vector<TOverlayText>& out, double left, double centre, double right, double y)
        : Out(out), Xs{left, centre, right}, Y(y)
    {
    }

    void Add(const std::string& text, uint8_t align, double size, const TColour& colour)
    {
        Out.push_back(Line(text, align, Xs[align], Y, size, colour));
        Y -= 2.0 * size * LineCount(text) + 5.0;
    }

    void Skip(double units) { Y -= units; }

private:
    // Lines go straight into the caller's vector, which has to outlive the column.
    std::vector<TOverlayText>& Out;
    double Xs[3];
    double Y;
};

} // namespace

// ---------------------------------------------------------------- TGameInfoScreen

TGameInfoScreen::TGameInfoScreen(int32_t kind, bool autoPause) : Kind(kind), Auto(autoPause) {}

void TGameInfoScreen::Update()
{
    // Closing again while the panel is already leaving just sets the same target, so repeated
    // presses do no harm.
    if (IsActionKeyPressed(gaShoot) || IsActionKeyPressed(gaPause))
        Close();
    Offset = RunningAverage(15, Offset, TargetOffset);
    // The panel counts as gone once it is within 25 units of its target, for example at -456, so
    // the game does not wait for the slow end of the slide. Testing Closing keeps the opening
    // slide from ending it.
    if (Closing && std::fabs(TargetOffset - Offset) < 25.0)
        Done = true;
}

void TGameInfoScreen::Close()
{
    // A full overlay height downwards puts the panel below the screen. The slide starts from the
    // current Offset, so a panel still opening simply turns back.
    TargetOffset = -480.0;
    Closing = true;
}

std::vector<TOverlayText> TGameInfoScreen::Layout(const TGra& game) const
{
    std::vector<TOverlayText> lines;
    const std::string title = Kind == gikPause ? std::string("GAME PAUSED") : FormatNumber("LEVEL %lld", game.Level);
    lines.push_back(Line(title, 1, 320.0, 450.0 + Offset, 10.0, kWhite));

    // Title and column both start from Offset, so the whole text slides as one piece.
    TTextColumn column(lines, 70.0, 320.0, 570.0, 420.0 + Offset);
    const double gap = 25.0;
    if (game.Stage && !game.Stage->WrappedDescription.empty()) {
        column.Add(game.Stage->WrappedDescription, 0, 6.0, kDescription);
        column.Add("", 1, 6.0, kWhite);
    }
    column.Add("YOUR MISSION:", 1, 8.0, kWhite);
    if (game.Stage && game.Stage->Boss) {
        column.Add("BOSS LEVEL! KILL THE BOSS!", 0, 10.0, kBoss);
        column.Skip(gap);
    }
    for (const TObjectiveLine& objective : Objectives(game)) {
        column.Add(objective.Heading, 0, 6.0, StateColour(objective, kWhite));
        // Heading and count differ in colour just while the objective is open; once met or
        // impossible they share the state colour.
        const TColour count = StateColour(objective, kCount);
        column.Add(objective.CountLine, 0, 6.0, count);
        if (objective.GoldWarning)
            column.Add("  Warning: ENEMY tanks collects gold", 0, 6.0, count);
        column.Skip(gap);
    }
    return lines;
}

// ---------------------------------------------------------------- TScoreInfo

TScoreInfo::TScoreInfo(double baseHeight, double extraHeight)
    : BaseHeight(baseHeight), ExtraHeight(extraHeight), TargetHeight(baseHeight)
{
    // A new game starts with the objectives shown.
    Show();
}

// Puts the panel below the screen so it rises again at the next stage; the target height and the
// remaining ticks are left alone.
void TScoreInfo::Reset() { Height = 0.0; }

void TScoreInfo::Show()
{
    // TGra builds this with 73 and 177, so the panel rises to 250. Calling it again while shown
    // restarts the 300 ticks.
    TargetHeight = BaseHeight + ExtraHeight;
    ShowTicks = 300;
}

void TScoreInfo::Hide()
{
    // The panel sinks to BaseHeight rather than away, so score, level, lives and grenades stay
    // visible.
    TargetHeight = BaseHeight;
    ShowTicks = 0;
}

bool TScoreInfo::IsShown() const { return ShowTicks > 0; }

void TScoreInfo::Update()
{
    Height = RunningAverage(15, Height, TargetHeight);
    if (ShowTicks > 0) {
        --ShowTicks;
        // Running out has to go through Hide, since that is what lowers TargetHeight.
        if (ShowTicks == 0)
            Hide();
    }
}

std::vector<TOverlayText> TScoreInfo::Layout(const TGra& game) const
{
    std::vector<TOverlayText> lines;
    const double h = Height;
    // The precision pads with zeros to eight digits: 1500 prints as 00001500.
    lines.push_back(Line(FormatNumber("%.8lld", game.Score), 1, 60.0, h - 20.0, 6.0, kWhite));
    lines.push_back(Line(FormatNumber("LVL:%lld", game.Level), 0, 12.0, h - 39.0, 4.0, kWhite));
    // One symbol per life. The floor at 0 matters because a negative count turned into size_t
    // would ask for an enormous string.
    lines.push_back(
        Line(std::string(static_cast<size_t>(std::max(game.Lives, 0)), '\x82'), 2, 108.0, h - 39.0, 4.0, kWhite));
    if (const TCzolg* tank = game.Player ? game.Player->Tank : nullptr)
        lines.push_back(Line(std::string(static_cast<size_t>(std::max(tank->Grenades, 0)), '\x81'), 1, 60.0,
                             h - 57.0, 5.0, kWhite));

    // At height 250 the objectives start at 160; at 73 they start at -17, below the screen, so
    // lowering the panel hides them without a separate test.
    TTextColumn column(lines, 22.0, 60.0, 108.0, h - 90.0);
    for (const TObjectiveLine& objective : Objectives(game)) {
        column.Add(objective.Label, 0, 4.0, StateColour(objective, kWhite));
        column.Add(FormatNumber(" %lld", objective.Count), 0, 6.0, StateColour(objective, kCount));
        column.Skip(9.0);
    }
    return lines;
}

// ---------------------------------------------------------------- TScreenInfo

void TScreenInfo::Update()
{
    // Stops at 0, which Layout reads as no alarm.
    if (AlarmTicks > 0)
        --AlarmTicks;
}

std::vector<TOverlayText> TScreenInfo::Layout(const TGra& game) const
{
    std::vector<TOverlayText> lines;
    // Nothing is announced until the stage is resolved; ReturnToBase then picks the longer
    // wording.
    if (game.Stage && game.Stage->Resolved) {
        const bool toBase = game.Stage->ReturnToBase;
        if (game.Stage->Success)
            lines.push_back(Line(toBase ? "MISSION COMPLETE. RETURN TO BASE." : "MISSION COMPLETE.", 1, 320.0,
                                 460.0, 6.0, kSuccess));
        else
            lines.push_back(Line(toBase ? "MISSION FAILED. RETURN TO BASE." : "MISSION FAILED.", 1, 320.0, 460.0,
                                 6.0, kFailure));
    }
    // Shown 21 ticks of every 30.
    if (AlarmTicks > 0 && AlarmTicks % 30 <= 20)
        lines.push_back(Line("BUILDING UNDER ATTACK!", 1, 320.0, 430.0, 6.0, kAlarm));
    return lines;
}
