// The running game as the main loop steps it: the caption between stages,
// the briefing, the stage's end countdown, the move to the next stage, game
// over and the end of the set; and the stages the random set generates.
#include "../data/LevelSetWriter.h"
#include "game/GameFlowFixture.h"
#include "Item.h"
#include "support/Files.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct GameTest : ::testing::Test, TGameFlowFixture {
    // Rules under which a stage is decided in its first tick of play: no
    // objective at all (success), or kills that can no longer be made.
    void DecidedStage(bool success)
    {
        TEtap& stage = *Gra->Stage;
        stage.KillsNeeded = success ? 0 : 3;
        stage.GoldNeeded = 0;
        stage.GoldToPlace = 0;
        stage.DefendBuildings = false;
        stage.DestroyBuildings = false;
        stage.ReturnToBase = false;
        stage.EnemiesToSpawn = 0;
        stage.AlliesToSpawn = 0;
        stage.MaxItems = 0;
        stage.GoldMission = false;
    }

    // Past the caption and the briefing: the next tick is the stage's first
    // tick of play.
    void SkipToPlay()
    {
        while (InfoScreen)
            Tick();
        Ticks(60);
        Press(gaShoot);
        while (Gra->GameInfoScreen)
            Tick();
    }

    // Ticks until `done` holds, for at most 2000 ticks; whether it does.
    template <typename TCondition>
    bool TickUntil(TCondition done)
    {
        for (int32_t i = 0; i < 2000 && !done(); ++i)
            Tick();
        return done();
    }

    void RemovePlayerTank()
    {
        for (int32_t i = 0; i < Gra->Tanks.Count(); ++i)
            if (Gra->Tanks[i] == Gra->Player->Tank) {
                Gra->Tanks.Delete(i);
                break;
            }
        ASSERT_EQ(Gra->Player->Tank, nullptr);
    }
};

TEST_F(GameTest, StartShowsTheCaptionThenTheBriefingOfTheStartingLevel)
{
    TGra& game = StartGameAt(4);
    ASSERT_TRUE(InfoScreen);
    EXPECT_EQ(InfoScreen->Kind, isNextLevel);
    EXPECT_EQ(game.Level, 4);
    EXPECT_EQ(game.Lives, 3);
    EXPECT_EQ(game.LevelCount, 999);
    EXPECT_FALSE(game.InMenu);
    ASSERT_TRUE(game.GameInfoScreen);
    EXPECT_EQ(game.GameInfoScreen->Kind, gikBriefing);
    ASSERT_TRUE(game.Info);
    EXPECT_EQ(game.Info->Text, "Level 4");

    // The caption is freed after its 190th update; the world stands still
    // meanwhile.
    const int32_t tanks = game.Tanks.Count();
    Ticks(189);
    EXPECT_TRUE(InfoScreen);
    Tick();
    EXPECT_FALSE(InfoScreen);
    EXPECT_EQ(game.Tanks.Count(), tanks);
    EXPECT_EQ(game.Player->Tank, nullptr);

    // The briefing holds the world until "Shoot", then slides out: gone 45
    // ticks after the tick of the key.
    Ticks(200);
    ASSERT_TRUE(game.GameInfoScreen);
    EXPECT_EQ(game.Tanks.Count(), tanks);
    Press(gaShoot);
    Ticks(44);
    EXPECT_TRUE(game.GameInfoScreen);
    Tick();
    EXPECT_FALSE(game.GameInfoScreen);
}

TEST_F(GameTest, DecidedStageEndsAfterItsCountdownAndTheNextIsLoadedInTheSameTick)
{
    struct Case {
        bool Success;
        int32_t NextLevel;
        int32_t Caption;
    };
    Winieta = std::make_unique<TWinieta>();
    for (const Case c : {Case{true, 4, isNextLevel}, Case{false, 3, isRetryLevel}}) {
        SCOPED_TRACE(c.Success);
        Profil->MaxLevel = 1;
        TGra& game = StartGameAt(3);
        DecidedStage(c.Success);
        SkipToPlay();
        game.Score = 250;

        Tick();
        EXPECT_TRUE(game.Stage->Resolved);
        EXPECT_EQ(game.Stage->Success, c.Success);
        EXPECT_EQ(game.Stage->EndCountdown, 100);
        Ticks(99);
        EXPECT_EQ(game.Stage->EndCountdown, 1);
        EXPECT_EQ(game.Level, 3);
        EXPECT_FALSE(InfoScreen);

        Tick();
        EXPECT_EQ(game.Level, c.NextLevel);
        EXPECT_TRUE(game.InMenu);
        ASSERT_TRUE(InfoScreen);
        EXPECT_EQ(InfoScreen->Kind, c.Caption);
        EXPECT_FALSE(game.Stage->Finished);
        EXPECT_FALSE(game.Stage->Resolved);
        ASSERT_TRUE(game.GameInfoScreen);
        EXPECT_EQ(game.StageStartScore, 250);
        EXPECT_EQ(Profil->Experience, 250);
        EXPECT_EQ(Profil->StartingLevel, c.NextLevel);
        EXPECT_EQ(Profil->MaxLevel, c.NextLevel);

        // The caption first, then the title menu's turn, whose "NEXT" hands
        // control back to the game.
        Ticks(190);
        EXPECT_FALSE(InfoScreen);
        EXPECT_TRUE(game.InMenu);
        Tick();
        EXPECT_TRUE(game.InMenu);
        Press(gaShoot);
        EXPECT_FALSE(game.InMenu);
        Profil->Experience = 0;
    }
}

TEST_F(GameTest, GameOverFreezesTheCountdownAndAPressOfShootEndsTheGame)
{
    TGra& game = StartGameAt(2);
    DecidedStage(true);
    SkipToPlay();
    Ticks(11);
    ASSERT_EQ(game.Stage->EndCountdown, 90);

    Hold(gaShoot, true);
    Tick(); // held from before the game is over: not a press
    game.Lives = 0;
    if (game.Player->Tank)
        RemovePlayerTank();
    Ticks(50);
    EXPECT_EQ(game.Stage->EndCountdown, 89);
    EXPECT_FALSE(game.Stage->Finished);
    EXPECT_FALSE(game.Ended);
    ASSERT_TRUE(game.Info);
    EXPECT_EQ(game.Info->Text, "Game Over");

    Hold(gaShoot, false);
    Tick();
    ASSERT_EQ(Gra, &game);
    Hold(gaShoot, true);
    Tick();
    // Ended, committed and freed by the main loop in the same tick.
    EXPECT_EQ(Gra, nullptr);
    EXPECT_EQ(Profil->StartingLevel, 2);
}

// "Exit to title" leads to "Game Over" whatever the player's tank is doing,
// and the stage left is never credited.
TEST_F(GameTest, LeavingForTheTitleEndsTheGameAtEveryMomentOfPlay)
{
    enum TMoment { BeforeTheFirstTank, Rising, Playing, Dying, WaitingForTheNextTank, EndCountdown };
    struct TCase {
        const char* name;
        TMoment moment;
    };
    const TCase cases[] = {
        {"before the first tank", BeforeTheFirstTank},
        {"rising", Rising},
        {"playing", Playing},
        {"dying", Dying},
        {"waiting for the next tank", WaitingForTheNextTank},
        {"end countdown", EndCountdown},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGra& game = StartGameAt(3);
        SkipToPlay();
        if (c.moment == BeforeTheFirstTank) {
            ASSERT_EQ(game.Player->Tank, nullptr);
        } else {
            ASSERT_TRUE(TickUntil([&] { return game.Player->Tank != nullptr; }));
        }
        if (c.moment == Rising) {
            ASSERT_GT(game.Player->Tank->SpawnCountdown, 0);
        }
        if (c.moment >= Playing) {
            ASSERT_TRUE(TickUntil([&] { return game.Player->Tank->SpawnCountdown == 0; }));
        }
        if (c.moment == Dying || c.moment == WaitingForTheNextTank) {
            Press(gaSuicide);
            ASSERT_NE(game.Player->Tank->DeathTimer, 0);
            ASSERT_EQ(game.Lives, 2);
        }
        if (c.moment == WaitingForTheNextTank) {
            const TCzolg* wreck = game.Player->Tank;
            ASSERT_TRUE(TickUntil([&] { return game.Player->Tank != wreck; }));
            ASSERT_EQ(game.Player->Tank, nullptr);
        }
        if (c.moment == EndCountdown) {
            // Late in the countdown: it would run out before the wreck is gone.
            DecidedStage(true);
            ASSERT_TRUE(TickUntil([&] { return game.Stage->EndCountdown == 10; }));
            ASSERT_NE(game.Player->Tank, nullptr);
        }

        Press(gaExitToTitle);
        for (int32_t i = 0; i < 300 && !game.IsGameOver(); ++i) {
            Tick();
            ASSERT_GE(game.Lives, 0);
        }
        ASSERT_TRUE(game.IsGameOver());
        Ticks(150);
        EXPECT_EQ(game.Lives, 0);
        EXPECT_EQ(game.Player->Tank, nullptr);
        EXPECT_EQ(game.Level, 3);
        EXPECT_FALSE(game.InMenu);
        ASSERT_TRUE(game.Info);
        EXPECT_EQ(game.Info->Text, "Game Over");

        Press(gaShoot);
        EXPECT_EQ(Gra, nullptr);
        EXPECT_EQ(Profil->StartingLevel, 3);
    }
}

// Without a tank the panel key is read by the game itself, once a tick, also
// in the tick whose world step brings the first tank.
TEST_F(GameTest, ThePanelKeyWorksBeforeTheFirstTank)
{
    TGra& game = StartGameAt(3);
    SkipToPlay();
    ASSERT_EQ(game.Player->Tank, nullptr);
    const bool shown = game.ScoreInfo->IsShown();
    Press(gaShowMission);
    EXPECT_NE(game.ScoreInfo->IsShown(), shown);
    Tick();
    Press(gaShowMission);
    EXPECT_EQ(game.ScoreInfo->IsShown(), shown);
}

// Once the set is won, "Exit to title" turns nothing into a defeat, whether
// the player's tank still stands or not.
TEST_F(GameTest, LeavingForTheTitleChangesNothingOnceTheSetIsWon)
{
    for (const bool withTank : {true, false}) {
        SCOPED_TRACE(withTank ? "with a tank" : "without a tank");
        TGra& game = StartGameAt(5);
        game.LevelCount = 5;
        SkipToPlay();
        ASSERT_TRUE(TickUntil([&] { return game.Player->Tank && game.Player->Tank->SpawnCountdown == 0; }));
        DecidedStage(true);
        Ticks(101);
        ASSERT_TRUE(game.Stage->Finished);
        if (!withTank)
            RemovePlayerTank();
        const TCzolg* tank = game.Player->Tank;

        Press(gaExitToTitle);
        Ticks(150);
        EXPECT_EQ(game.Lives, 3);
        EXPECT_EQ(game.Player->Tank, tank);
        if (tank) {
            EXPECT_EQ(tank->DeathTimer, 0);
        }
        EXPECT_TRUE(game.Stage->Finished);
        ASSERT_TRUE(game.Info);
        EXPECT_EQ(game.Info->Text, "CONGRATULATIONS!");

        Press(gaShoot);
        EXPECT_EQ(Gra, nullptr);
        EXPECT_EQ(Profil->MaxLevel, 5);
    }
}

TEST_F(GameTest, LastStageWonShowsCongratulationsUntilShootIsHeld)
{
    TGra& game = StartGameAt(5);
    game.LevelCount = 5;
    DecidedStage(true);
    SkipToPlay();
    Ticks(101);
    EXPECT_TRUE(game.Stage->Finished);
    EXPECT_FALSE(InfoScreen);
    EXPECT_FALSE(game.InMenu);
    EXPECT_EQ(game.Level, 5);
    Ticks(30);
    EXPECT_TRUE(game.Stage->Finished);
    ASSERT_TRUE(game.Info);
    EXPECT_EQ(game.Info->Text, "CONGRATULATIONS!");
    ASSERT_EQ(Gra, &game);
    Press(gaShoot);
    EXPECT_EQ(Gra, nullptr);
    EXPECT_EQ(Profil->StartingLevel, 5);
    EXPECT_EQ(Profil->MaxLevel, 5);

    // Held, not pressed: a key already down before the stage ends ends the
    // game in the tick the stage finishes.
    TGra& again = StartGameAt(5);
    again.LevelCount = 5;
    DecidedStage(true);
    SkipToPlay();
    Ticks(99);
    ASSERT_EQ(again.Stage->EndCountdown, 2);
    Hold(gaShoot, true);
    Tick();
    ASSERT_EQ(Gra, &again);
    Tick();
    EXPECT_EQ(Gra, nullptr);
}

TEST_F(GameTest, LosingTheFocusPausesTheGameAndRegainingItLeavesTheChoiceToTheSettings)
{
    for (const bool unpause : {false, true}) {
        TGra& game = StartGameAt(1);
        SkipToPlay();
        Config = std::make_unique<TConfig>("unused.cfg", "");
        Config->WriteBoolean("Other", "Unpauseautopause", unpause);
        DeactivateScreens();
        ASSERT_TRUE(game.IsAutoPaused());
        ActivateScreens();
        EXPECT_EQ(game.GameInfoScreen->Closing, unpause);
        Config.reset();
    }
}

TEST_F(GameTest, FreeingTheGameSavesTheProfileThenTheSettings)
{
    TTempFolder folder;
    const std::filesystem::path settings = folder.Path() / "ZRVKconfig.cfg";
    int32_t profileSaves = 0;
    MainLoopHooks.SaveProfile = [&] {
        ++profileSaves;
        EXPECT_EQ(Gra, nullptr);
        EXPECT_FALSE(std::filesystem::exists(settings));
    };
    Config = std::make_unique<TConfig>("ZRVKconfig.cfg", "");
    StartGameAt(1);
    FreeGame();
    EXPECT_EQ(profileSaves, 1);
    EXPECT_TRUE(std::filesystem::exists(settings));
    MainLoopHooks.SaveProfile = nullptr;
    Config.reset();

    // No profile was ever loaded: there is no file to save it to.
    SaveProfile();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Profiles"));
}

TEST_F(GameTest, RandomStagesFollowTheirRules)
{
    for (const int32_t level : {1, 4, 5, 9, 10, 15, 17, 20, 26, 999}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            TGra& game = StartGameAt(level, seed);
            const TEtap& stage = *game.Stage;
            EXPECT_TRUE(stage.ReturnToBase);
            ASSERT_EQ(static_cast<int32_t>(stage.TeamColours.size()), stage.TeamCount);
            EXPECT_EQ(stage.GoldMission, stage.GoldNeeded > 0);
            for (const TTeamColour& team : stage.TeamColours)
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(team.Colour[i], 0.0);
                    EXPECT_LT(team.Colour[i], 0.5);
                    EXPECT_DOUBLE_EQ(team.Light[i], team.Colour[i] + 0.5);
                }
            for (size_t i = 0; i < stage.TeamColours.size(); ++i)
                for (size_t j = 0; j < i; ++j) {
                    const double* a = stage.TeamColours[i].Colour;
                    const double* b = stage.TeamColours[j].Colour;
                    EXPECT_FALSE(std::fabs(a[0] - b[0]) <= 0.2 && std::fabs(a[1] - b[1]) <= 0.2 &&
                                 std::fabs(a[2] - b[2]) <= 0.2);
                }
            EXPECT_LE(stage.Lights.size(), 3u);
            for (const TStageLight& light : stage.Lights)
                EXPECT_GT(light.Colour[0] + light.Colour[1] + light.Colour[2], 1.0f);

            if (level % 5 == 0) {
                EXPECT_TRUE(stage.Boss);
                EXPECT_EQ(stage.TeamCount, 2);
                EXPECT_GE(stage.KillsNeeded, 1);
                EXPECT_LE(stage.KillsNeeded, 3);
                EXPECT_EQ(stage.EnemiesToSpawn, stage.KillsNeeded);
                EXPECT_EQ(stage.AlliesToSpawn, 0);
                EXPECT_EQ(stage.MaxAlliesAlive, 0);
                EXPECT_GE(stage.MaxEnemiesAlive, 1);
                EXPECT_LE(stage.MaxEnemiesAlive, 2);
                EXPECT_EQ(stage.GoldNeeded, 0);
                EXPECT_EQ(stage.GoldToPlace, 0);
                EXPECT_EQ(stage.MaxItems, 5);
                EXPECT_FALSE(stage.DefendBuildings);
                EXPECT_FALSE(stage.DestroyBuildings);
            } else {
                EXPECT_FALSE(stage.Boss);
                EXPECT_GE(stage.TeamCount, 2);
                EXPECT_LE(stage.TeamCount, 4);
                EXPECT_TRUE(stage.DefendBuildings || stage.DestroyBuildings || stage.KillsNeeded != 0 ||
                            stage.GoldNeeded != 0);
                if (stage.DefendBuildings) {
                    EXPECT_GT(game.Map->BuildingCounts.at(0), 0);
                }
                EXPECT_GT(stage.EnemiesToSpawn, stage.KillsNeeded);
                EXPECT_GE(stage.GoldToPlace, stage.GoldNeeded + 2);
            }
        }
    }
}

// A set on disk whose first stage is won in its first tick of play, holding
// only that stage.
// A 5 x 5 stage with one base of the player's in the middle, asking for
// nothing: it is won as soon as it is played.
levelset::TStageRecord PlainStage()
{
    levelset::TStageRecord s;
    s.Description = "One stage";
    s.Width = 5;
    s.Height = 5;
    s.TeamColours = {{0.1, 0.4, 0.1}, {0.4, 0.1, 0.1}};
    s.Cells.resize(25);
    s.Cells[2 * 5 + 2].Object = moBase;
    return s;
}

// Stages that can be read but not played: no base where the player's tank
// can appear, or kills asked where no enemy can appear.
levelset::TStageRecord StageWithoutPlayerBase()
{
    levelset::TStageRecord s = PlainStage();
    s.Cells[2 * 5 + 2].ObjectTeam = 1;
    return s;
}

levelset::TStageRecord StageWithNothingToWin()
{
    levelset::TStageRecord s = PlainStage();
    s.KillsNeeded = 3;
    s.EnemiesToSpawn = 5;
    s.MaxEnemiesAlive = 2;
    return s;
}

void WriteStageSet(const std::string& name, const std::vector<levelset::TStageRecord>& stages)
{
    std::filesystem::create_directories("Levels");
    WriteFile("Levels/" + name + ".zrvkmap", levelset::LevelSetBytes(stages));
}

// A stage that cannot be loaded is never played, so nothing is credited for
// it however often the player tries: the game does not start, a message
// names the file, and the title screen stays with the profile as it was.
TEST_F(GameTest, AGameWhoseStageCannotBeLoadedDoesNotStart)
{
    TTempFolder folder;
    WriteStageSet("cut", {PlainStage()});
    WriteStageSet("nobase", {StageWithoutPlayerBase()});
    WriteStageSet("nowin", {StageWithNothingToWin()});
    WriteFile("Levels/empty.zrvkmap", "ZRVKLevel");
    const struct {
        const char* Name;
        const char* Set;
        int32_t Listed;
        int32_t Level;
    } cases[] = {
        {"a set deleted since the list was made", "gone", 5, 1},
        {"a set cut short since", "cut", 5, 3},
        {"a set with no stages", "empty", 0, 1},
        {"a stage with no base for the player's tank", "nobase", 1, 1},
        {"a stage with nothing left to win", "nowin", 1, 1},
    };
    Winieta = std::make_unique<TWinieta>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MapSets = {TMapSet{c.Set, "zrvkmap", c.Set, c.Listed, {}}, TMapSet{"", "", "[RANDOM LEVELS]", 999, {}}};
        Profil->MapSetIndex = 0;
        Profil->Experience = 70;
        Profil->MaxLevel = c.Level;
        Profil->StartingLevel = c.Level;
        TRecordingMessageBoxes boxes;
        for (int32_t i = 0; i < 5; ++i) {
            Press(gaShoot);
            Ticks(30);
        }
        EXPECT_EQ(Gra, nullptr);
        EXPECT_FALSE(InfoScreen);
        ASSERT_EQ(boxes.Boxes.size(), 5u);
        EXPECT_NE(boxes.Boxes[0].Text.find("Levels/" + std::string(c.Set) + ".zrvkmap"), std::string::npos)
            << boxes.Boxes[0].Text;
        EXPECT_EQ(Profil->Experience, 70);
        EXPECT_EQ(Profil->MaxLevel, c.Level);
        EXPECT_EQ(Profil->StartingLevel, c.Level);
    }
}

// The next stage has gone from the set, or cannot be played, while the
// player won the one before: that win counts, once, and the game ends there
// with a message.
TEST_F(GameTest, AGameWhoseNextStageCannotBeLoadedEndsAfterTheStageWon)
{
    TTempFolder folder;
    WriteStageSet("cut", {PlainStage()});
    WriteStageSet("nobase", {PlainStage(), StageWithoutPlayerBase()});
    WriteStageSet("nowin", {PlainStage(), StageWithNothingToWin()});
    for (const char* set : {"cut", "nobase", "nowin"}) {
        SCOPED_TRACE(set);
        MapSets = {TMapSet{set, "zrvkmap", set, 5, {}}};
        NewPlayerProfile();
        Profil->Experience = 0;
        Winieta = std::make_unique<TWinieta>();
        TRecordingMessageBoxes boxes;
        Press(gaShoot);
        ASSERT_NE(Gra, nullptr);
        TGra& game = *Gra;
        SkipToPlay();
        game.Score = 250;
        for (int32_t tick = 0; tick < 300 && Gra; ++tick)
            Tick();

        EXPECT_EQ(Gra, nullptr);
        EXPECT_FALSE(InfoScreen);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_NE(boxes.Boxes[0].Text.find("Level 2 of the map set"), std::string::npos) << boxes.Boxes[0].Text;
        EXPECT_NE(boxes.Boxes[0].Text.find("Levels/" + std::string(set) + ".zrvkmap"), std::string::npos)
            << boxes.Boxes[0].Text;
        EXPECT_EQ(Profil->Experience, 250);
        EXPECT_EQ(Profil->MaxLevel, 2);
        EXPECT_EQ(Profil->StartingLevel, 2);
    }
}

TEST_F(GameTest, TeamColourOfAnUnknownTeamIsNeutral)
{
    TEtap stage;
    stage.TeamColours.resize(2);
    stage.TeamColours[1].Colour[0] = 0.3;
    EXPECT_EQ(stage.TeamColour(1).Colour[0], 0.3);
    for (const int32_t team : {-1, 2, 1000}) {
        const TTeamColour& colour = stage.TeamColour(team);
        EXPECT_EQ(colour.Colour[0], colour.Colour[1]);
        EXPECT_EQ(colour.Colour[1], colour.Colour[2]);
        EXPECT_EQ(colour.Light[0], colour.Light[2]);
        EXPECT_GT(colour.Light[0], colour.Colour[0]);
    }
}

} // namespace
