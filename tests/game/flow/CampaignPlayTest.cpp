// The shipped level set played by the running game with the tank a new
// profile starts with (NORMAL, BALL, tech level 6), driven by the computer
// control instead of keys: every stage's mission can be won with it, and the
// first stage is a fair start.
#include "Camera.h"
#include "Captions.h"
#include "NumericRules.h"
#include "Game.h"
#include "InfoScreen.h"
#include "Map.h"
#include "MapSets.h"
#include "Player.h"
#include "Profile.h"
#include "Tank.h"
#include "game/GameFlowFixture.h"
#include "support/GameFolder.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class CampaignPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game folder is where the game reads its level sets; a freed
        // game saves its settings into a temporary folder instead.
        Config = std::make_unique<TConfig>("ZRVKconfig.cfg", Scratch.Path().string());
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder(Folder));
        BuildMapSetList();
        ASSERT_GE(MapSets.size(), 2u);
        ASSERT_EQ(MapSets[0].Name, "Campaign");
        NewPlayerProfile(); // the stage is chosen by each play
    }

    void TearDown() override
    {
        FreeGame();
        InfoScreen.reset();
        Profil.reset();
        MapSets.clear();
        Config.reset();
    }

    struct TOutcome {
        bool Won;
        int32_t LivesLeft;
    };

    // Plays stage n from a fixed seed until its outcome is decided or the
    // lives run out (at most ten minutes of game time).
    TOutcome Play(int32_t n, uint32_t seed)
    {
        FreeGame();
        Profil->StartingLevel = n;
        Gra = new TGra();
        Gra->Map = std::make_unique<Tmapa>();
        Gra->StartGame(Gra->Map.get(), Profil->GetMapSetFileName());
        // The game seeds itself from the clock: load the stage again.
        RandSeed = seed;
        Gra->LoadLevel(Gra->Map.get(), LevelPath(Profil->GetMapSetFileName()));
        InfoScreen.reset();
        Gra->GameInfoScreen.reset();

        const TEtap& stage = *Gra->Stage;
        for (int32_t tick = 0; tick < 60 * 60 * 10 && !stage.Resolved && !Gra->IsGameOver(); ++tick) {
            if (TCzolg* tank = Gra->Player->Tank) {
                tank->PlayerControlled = false;
                // The computer goes for buildings only where it defends its
                // own; here it does what a player would.
                if (stage.DestroyBuildings && !tank->HasPath && !tank->TargetTank) {
                    int32_t x = -1, y = -1;
                    if (tank->FindNearestObject(moBuilding, 100, x, y, -1, true, tank->Team) >= 0) {
                        tank->GoalX = x;
                        tank->GoalY = y;
                        tank->GoalKind = gkAttackBuilding;
                        tank->HasPath = true;
                    }
                }
            }
            Gra->Update();
        }
        return {stage.Resolved && stage.Success, Gra->Lives};
    }

    TTempFolder Scratch;
    std::optional<TWorkingFolder> Folder;
};

TEST_F(CampaignPlayTest, EveryStageIsWonByTheStartingTank)
{
    for (int32_t n = 1; n <= MapSets[0].LevelCount; ++n) {
        SCOPED_TRACE(testing::Message() << "stage " << n);
        // The computer is a weaker driver than a player: one lost run out of
        // three proves nothing, two would.
        int32_t wins = 0;
        for (const uint32_t seed : {1u, 2u, 3u})
            wins += Play(n, seed).Won;
        EXPECT_GE(wins, 2);
    }
}

TEST_F(CampaignPlayTest, TheFirstStageIsWonWithoutLosingALife)
{
    // A new player meets few, weak enemies that come from far away: the
    // computer, a poorer driver, keeps all its lives in most plays.
    int32_t cleanWins = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const TOutcome outcome = Play(1, seed);
        cleanWins += outcome.Won && outcome.LivesLeft == 3;
    }
    EXPECT_GE(cleanWins, 8);
}

} // namespace
