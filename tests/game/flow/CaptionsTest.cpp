// Captions, the briefing and pause panel, the heads-up display and the
// mission banner: their life cycles, and what they print where (checked as
// layout, without GL).
#include "Captions.h"

#include "Game.h"
#include "KeyBindings.h"
#include "Map.h"
#include "Player.h"
#include "PowerInput.h"
#include "Tank.h"
#include "game/OverlayLayoutExpectations.h"
#include "game/WorldFixture.h"
#include "support/ScriptedKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// 8 x 5 cells: two buildings of team 1, none of the player's team.
const std::vector<std::string> kBuildingsMap = {
    "........", ".1....1.", "........", "........", "........",
};

// The expected layouts tie colours to states: kMet for an objective reached, kRed for one lost or
// impossible and for the boss line, kBlue for the figures of one still open, kWhite for headings
// and kOrange for the description.
constexpr TColour kWhite{1, 1, 1, 1};
constexpr TColour kBlue{0.2, 0.7, 1.0, 1};
constexpr TColour kRed{1, 0, 0, 1};
constexpr TColour kMet{0, 1, 0, 0.2};
constexpr TColour kOrange{1, 0.5, 0, 1};

bool Contains(const std::vector<TOverlayText>& lines, char c)
{
    return std::any_of(lines.begin(), lines.end(),
                       [c](const TOverlayText& l) { return l.Text.find(c) != std::string::npos; });
}

// ---------------------------------------------------------------- caption

TEST(CaptionTest, SizeZoomsInHoldsAndShrinksAway)
{
    // With e ticks elapsed, the first 30 ticks give 6 + 3 * (30 - e): 96 at the start, 9 at e =
    // 29, 6 at e = 30. In the last 30 the size is Remaining - 24, not below 0: 5 at 29, 0 at 24.
    // For 20 left of 40 both spans apply and the zoom wins: 6 + 3 * 10 = 36.
    const struct {
        int32_t Total, Remaining;
        double Size;
    } cases[] = {
        {100, 100, 96}, {100, 71, 9}, {100, 70, 6}, {100, 30, 6}, {100, 29, 5},
        {100, 25, 1},   {100, 24, 0}, {100, 1, 0},
        {40, 20, 36}, // a short caption still zooms in while it shrinks away
    };
    for (const auto& c : cases) {
        TInfo info("x", c.Total);
        // Setting Remaining directly reaches any moment of the caption without stepping through
        // the ones before it.
        info.Remaining = c.Remaining;
        EXPECT_DOUBLE_EQ(info.Size(), c.Size) << c.Total << "/" << c.Remaining;
    }
}

TEST(CaptionTest, RunsOutAfterItsTicks)
{
    TInfo info("Level 1", 3);
    info.Update();
    info.Update();
    EXPECT_FALSE(info.Done);
    info.Update();
    EXPECT_TRUE(info.Done);
}

TEST(CaptionTest, SameTextKeepsTheCaptionOtherTextReplacesIt)
{
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    game.ShowMessage("Level 3", 100);
    // Kept to compare identity: an equal text must leave the same object in place, not build a new
    // one that looks alike.
    const TInfo* first = game.Info.get();
    for (int i = 0; i < 10; ++i)
        game.Info->Update();

    game.ShowMessage("Level 3", 100);
    EXPECT_EQ(game.Info.get(), first);
    EXPECT_EQ(game.Info->Remaining, 90); // not restarted: it has not zoomed in yet

    game.ShowMessage("level 3", 50); // the comparison heeds case
    EXPECT_EQ(game.Info->Text, "level 3");
    EXPECT_EQ(game.Info->Remaining, 50);
    EXPECT_EQ(game.Info->Total, 50);
}

TEST(CaptionTest, TextPostedEveryTickZoomsInOnceThenStays)
{
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    std::vector<double> sizes;
    // Left alone, a caption of 100 ticks would be done at the hundredth update, so 300 ticks show
    // that posting the same text prolongs it. The size may stay at 6 only while 30 to 70 ticks
    // remain, so the renewal must neither restart the zoom nor let the shrinking begin.
    for (int tick = 0; tick < 300; ++tick) {
        game.ShowMessage("Game Over", 100);
        game.Info->Update();
        ASSERT_FALSE(game.Info->Done) << tick;
        sizes.push_back(game.Info->Size());
    }
    // The size is taken after the update, so entry i has i + 1 ticks elapsed: 6 + 3 * 29 = 93 for
    // the first and 6 + 3 * 1 = 9 for entry 28.
    EXPECT_DOUBLE_EQ(sizes[0], 93.0);
    EXPECT_DOUBLE_EQ(sizes[28], 9.0);
    for (size_t i = 29; i < sizes.size(); ++i)
        ASSERT_DOUBLE_EQ(sizes[i], 6.0) << i;
}

// ---------------------------------------------------------------- panel

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bindings come first because Press looks up the key of an action in them.
        SetDefaultKeys();
        Input.Initialize(&Keyboard);
        SetActionKeyboard(&Input);
    }
    // The action keyboard is global while Input belongs to this fixture, so it is detached before
    // Input is destroyed.
    void TearDown() override { SetActionKeyboard(nullptr); }

    // Holds the action's primary key from this keyboard update on.
    void Press(int action)
    {
        // Keys add up: an earlier key stays held until ReleaseAll, and Input learns of a change
        // only through its Update.
        Keyboard.Held[static_cast<size_t>(KeyBindings[0][action])] = true;
        Input.Update();
    }
    void ReleaseAll()
    {
        Keyboard.Held = {};
        Input.Update();
    }

    // Input is given a pointer to Keyboard, so Keyboard is declared first and thus destroyed last.
    TScriptedKeyboard Keyboard;
    TPowerInput Input;
};

TEST_F(PanelTest, SlidesUpAndClosesWithinTwentyFiveOfTheBottom)
{
    TGameInfoScreen panel(gikBriefing, false);
    EXPECT_EQ(panel.Offset, -480.0);
    panel.Update();
    // Each update covers a sixteenth of the distance left: 480 / 16 = 30, from -480 to -450.
    EXPECT_DOUBLE_EQ(panel.Offset, -450.0);
    for (int i = 0; i < 400; ++i)
        panel.Update();
    EXPECT_NEAR(panel.Offset, 0.0, 1e-6);
    EXPECT_FALSE(panel.Done);

    panel.Close();
    int updates = 0;
    // The limit of 1000 turns a panel that does not finish into a failed count instead of an
    // endless loop.
    while (!panel.Done && updates < 1000) {
        panel.Update();
        ++updates;
    }
    // 480 * (15/16)^k < 25 first holds for k = 46.
    EXPECT_EQ(updates, 46);
}

TEST_F(PanelTest, ShootOrPauseClosesIt)
{
    for (const int action : {gaShoot, gaPause}) {
        TGameInfoScreen panel(gikBriefing, false);
        // Lets go of the key from the previous pass, so that each action is tested by itself from
        // a state with no key held.
        ReleaseAll();
        panel.Update();
        EXPECT_FALSE(panel.Closing) << action;
        Press(action);
        panel.Update();
        EXPECT_TRUE(panel.Closing) << action;
        EXPECT_EQ(panel.TargetOffset, -480.0) << action;
    }
    // Any other key leaves it open.
    TGameInfoScreen panel(gikPause, false);
    // The pause key is still held from the loop's last pass, so this also requires that a key held
    // since an earlier update does not close a new panel.
    Press(gaUp);
    panel.Update();
    EXPECT_FALSE(panel.Closing);
}

TEST_F(PanelTest, PauseOpensOnlyWhenNoPanelIsOpen)
{
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    game.GameInfoScreen = std::make_unique<TGameInfoScreen>(gikBriefing, false);
    const TGameInfoScreen* briefing = game.GameInfoScreen.get();

    game.Pause(true); // the focus lost during the briefing
    EXPECT_EQ(game.GameInfoScreen.get(), briefing);
    EXPECT_FALSE(game.IsAutoPaused());

    // Dropping the panel directly skips its closing slide, which leaves the game with no panel at
    // once.
    game.GameInfoScreen.reset();
    game.Pause(true);
    ASSERT_TRUE(game.GameInfoScreen);
    EXPECT_EQ(game.GameInfoScreen->Kind, gikPause);
    EXPECT_TRUE(game.IsAutoPaused());
    game.Unpause();
    // Unpause only starts the closing: the panel object stays until it has slid away.
    EXPECT_TRUE(game.GameInfoScreen->Closing);

    game.GameInfoScreen.reset();
    game.Pause(false);
    EXPECT_FALSE(game.IsAutoPaused());
    game.GameInfoScreen.reset();
    EXPECT_FALSE(game.IsAutoPaused());
    game.Unpause(); // nothing open: nothing happens
    EXPECT_FALSE(game.GameInfoScreen);
}

TEST(PanelLayoutTest, BriefingListsDescriptionAndEveryObjectiveInItsState)
{
    TWorldFixture world(kBuildingsMap);
    TGra& game = world.Game();
    TEtap& stage = *game.Stage;
    // The objectives are set up to cover the different states in one panel: kills exceeded, enemy
    // buildings still standing, own buildings lost and gold still to bring.
    game.Level = 7;
    stage.WrappedDescription = "Hold\rthe line";
    stage.Boss = true;
    stage.KillsNeeded = 3;
    // The count left must stop at 0 and not show 3 - 5 = -2.
    stage.Kills = 5;            // met, and more than needed
    stage.DestroyBuildings = true;
    stage.DefendBuildings = true; // the player's team has none: lost
    stage.GoldMission = true;
    stage.GoldNeeded = 2;
    stage.GoldToPlace = 3;
    stage.AnyTeamCarriesGold = true;
    game.Map->CountBuildings();

    TGameInfoScreen panel(gikBriefing, false);
    // The offset is added to the height of each line, so 0 gives the resting positions of a panel
    // that has slid in fully.
    panel.Offset = 0.0;
    // Columns are text, alignment, X, Y, size and colour. A detail line lies 17 below the line
    // before it, and the next objective starts 42 below the last detail: 303, 286, then 244.
    ExpectLayout(panel.Layout(game), {
                                         {"LEVEL 7", 1, 320, 450, 10, kWhite},
                                         {"Hold\rthe line", 0, 70, 420, 6, kOrange},
                                         {"", 1, 320, 391, 6, kWhite},
                                         {"YOUR MISSION:", 1, 320, 374, 8, kWhite},
                                         {"BOSS LEVEL! KILL THE BOSS!", 0, 70, 353, 10, kRed},
                                         {"destroy enemy tanks:", 0, 70, 303, 6, kMet},
                                         {"  0 tank(s) to destroy", 0, 70, 286, 6, kMet},
                                         {"Destroy enemy buildings:", 0, 70, 244, 6, kWhite},
                                         {"  2 building(s) left", 0, 70, 227, 6, kBlue},
                                         {"Defend your buildings:", 0, 70, 185, 6, kRed},
                                         {"  0 building(s) left", 0, 70, 168, 6, kRed},
                                         {"take the gold to base:", 0, 70, 126, 6, kWhite},
                                         {"  2 gold needed", 0, 70, 109, 6, kBlue},
                                         {"  Warning: ENEMY tanks collects gold", 0, 70, 92, 6, kBlue},
                                     });
}

TEST(PanelLayoutTest, PausePanelWithoutDescriptionMovesWithItsOffset)
{
    TWorldFixture world(kBuildingsMap);
    TGra& game = world.Game();
    // Four needed less one killed leaves 3 to destroy, but with no tanks on the map and none to
    // spawn they cannot be reached, hence the red lines.
    game.Stage->KillsNeeded = 4;
    game.Stage->Kills = 1;
    game.Stage->EnemiesToSpawn = 0; // nobody left to kill: impossible

    TGameInfoScreen panel(gikPause, true);
    // Every line is 100 lower than at rest: the title at 450 - 100 = 350. With no description the
    // mission heading moves up into its place, 420 - 100 = 320.
    panel.Offset = -100.0;
    ExpectLayout(panel.Layout(game), {
                                         {"GAME PAUSED", 1, 320, 350, 10, kWhite},
                                         {"YOUR MISSION:", 1, 320, 320, 8, kWhite},
                                         {"destroy enemy tanks:", 0, 70, 299, 6, kRed},
                                         {"  3 tank(s) to destroy", 0, 70, 282, 6, kRed},
                                     });
}

// ---------------------------------------------------------------- heads-up display

TEST(ScoreInfoTest, ShownAtCreationShrinksAfterThreeHundredTicks)
{
    // The two arguments are the height when shrunk and what is added when shown: 73 + 177 = 250.
    TScoreInfo hud(73.0, 177.0);
    EXPECT_EQ(hud.Height, 0.0);
    EXPECT_EQ(hud.TargetHeight, 250.0);
    // Being shown does not depend on the current height, which is still 0 here and eases towards
    // its target by a sixteenth per update.
    EXPECT_TRUE(hud.IsShown());
    hud.Update();
    EXPECT_DOUBLE_EQ(hud.Height, 250.0 / 16);
    // One update is already done, so these 298 make 299; the next one is the three hundredth and
    // shrinks the display.
    for (int i = 1; i < 299; ++i)
        hud.Update();
    EXPECT_TRUE(hud.IsShown());
    EXPECT_EQ(hud.TargetHeight, 250.0);
    hud.Update();
    EXPECT_FALSE(hud.IsShown());
    EXPECT_EQ(hud.TargetHeight, 73.0);

    hud.Show();
    EXPECT_TRUE(hud.IsShown());
    hud.Hide();
    EXPECT_FALSE(hud.IsShown());
    hud.Reset();
    EXPECT_EQ(hud.Height, 0.0);
}

TEST(ScoreInfoTest, LayoutShowsScoreLevelLivesGrenadesAndCounters)
{
    TWorldFixture world(kBuildingsMap);
    TGra& game = world.Game();
    game.Score = 1234;
    game.Level = 12;
    game.Lives = 2;
    // Five needed less two killed gives the 3 under "enemy"; as three are still to spawn, the goal
    // can be reached and the figure stays blue.
    game.Stage->KillsNeeded = 5;
    game.Stage->Kills = 2;
    game.Stage->EnemiesToSpawn = 3;
    game.Stage->DestroyBuildings = true;
    game.Map->CountBuildings();
    // The list takes over the tank and hands back a plain pointer, which the player merely
    // borrows.
    TCzolg* tank = game.Tanks.Add(std::make_unique<TCzolg>(3, 3, game.Map.get(), 0, 1, 0, 0));
    tank->Grenades = 3;
    game.Player->Tank = tank;

    TScoreInfo hud(73.0, 177.0);
    // Opens the display fully at once instead of easing it there with many updates.
    hud.Height = 250.0;
    // The score is padded to eight digits. Lives and grenades are drawn as repeated glyphs, \x82
    // twice for 2 lives and \x81 three times for 3 grenades.
    ExpectLayout(hud.Layout(game), {
                                       {"00001234", 1, 60, 230, 6, kWhite},
                                       {"LVL:12", 0, 12, 211, 4, kWhite},
                                       {"\x82\x82", 2, 108, 211, 4, kWhite},
                                       {"\x81\x81\x81", 1, 60, 193, 5, kWhite},
                                       {"enemy", 0, 22, 160, 4, kWhite},
                                       {" 3", 0, 22, 147, 6, kBlue},
                                       {"Buildings", 0, 22, 121, 4, kWhite},
                                       {" 2", 0, 22, 108, 6, kBlue},
                                   });
}

TEST(ScoreInfoTest, NoLivesAndNoTankShowNoGlyphs)
{
    TWorldFixture world(kBuildingsMap);
    TGra& game = world.Game();
    game.Lives = 0;
    // The grenades are read from the player's tank, so the layout has to cope with there being
    // none, as after its loss.
    game.Player->Tank = nullptr;
    const std::vector<TOverlayText> lines = TScoreInfo(73.0, 177.0).Layout(game);
    EXPECT_FALSE(Contains(lines, '\x82'));
    EXPECT_FALSE(Contains(lines, '\x81'));
}

// ---------------------------------------------------------------- banner

TEST(ScreenInfoTest, BannerShowsTheDecidedOutcome)
{
    // A null Text means that no banner is expected: success alone shows nothing until the mission
    // is resolved.
    const struct {
        bool Resolved, Success, ReturnToBase;
        const char* Text;
        double Green;
    } cases[] = {
        {false, true, true, nullptr, 0},
        {true, true, true, "MISSION COMPLETE. RETURN TO BASE.", 1.0},
        {true, true, false, "MISSION COMPLETE.", 1.0},
        {true, false, true, "MISSION FAILED. RETURN TO BASE.", 0.3},
        {true, false, false, "MISSION FAILED.", 0.3},
    };
    for (const auto& c : cases) {
        TWorldFixture world({"..."});
        world.Game().Stage->Resolved = c.Resolved;
        world.Game().Stage->Success = c.Success;
        world.Game().Stage->ReturnToBase = c.ReturnToBase;
        const std::vector<TOverlayText> lines = TScreenInfo().Layout(world.Game());
        if (!c.Text) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // An assertion, not an expectation, because the lines below index the first entry and must
        // not run on an empty list.
        ASSERT_EQ(lines.size(), 1u) << c.Text;
        EXPECT_EQ(lines[0].Text, c.Text);
        EXPECT_EQ(lines[0].Align, 1);
        EXPECT_EQ(lines[0].X, 320.0);
        EXPECT_EQ(lines[0].Y, 460.0);
        EXPECT_EQ(lines[0].Size, 6.0);
        EXPECT_DOUBLE_EQ(lines[0].Colour[1], c.Green) << c.Text;
    }
}

TEST(ScreenInfoTest, AlarmBlinksTwentyOneTicksOfEveryThirty)
{
    TWorldFixture world({"..."});
    TScreenInfo banner;
    banner.AlarmTicks = 100;
    int shown = 0;
    std::vector<int> hiddenAt;
    // The layout is read before each update, so the ticks sampled run from 100 down to 1. A tick
    // is hidden when its remainder by 30 is 21 or more: 89 leaves 29 and is hidden, 90 leaves 0
    // and is shown.
    while (banner.AlarmTicks > 0) {
        const std::vector<TOverlayText> lines = banner.Layout(world.Game());
        if (!lines.empty()) {
            ++shown;
            EXPECT_EQ(lines[0].Text, "BUILDING UNDER ATTACK!");
            EXPECT_EQ(lines[0].Y, 430.0);
        } else {
            hiddenAt.push_back(banner.AlarmTicks);
        }
        banner.Update();
    }
    // Hidden at 81..89, 51..59, 21..29: 27 of the 100 ticks.
    EXPECT_EQ(shown, 73);
    // The counter runs downwards, so the first hidden tick is the highest one.
    EXPECT_EQ(hiddenAt.front(), 89);
    EXPECT_EQ(hiddenAt.back(), 21);
    // An update after the alarm has ended must leave the counter at 0 and not take it below.
    banner.Update();
    EXPECT_EQ(banner.AlarmTicks, 0);
    EXPECT_TRUE(banner.Layout(world.Game()).empty());
}

} // namespace
