// The stage's rules: the random rules of a level, the spawn draws, the
// objective tests, the stage end with its return to base, and the commit of
// a stage's score to the profile.
#include "Item.h"
#include "Profile.h"
#include "Tank.h"
#include "game/GeneratorSeeds.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// Each level runs under three seeds and is checked in two ways: the rules it leaves in the stage,
// and the generator state afterwards. The second check pins the number of draws, because one draw
// more or less would shift the random values that follow it.
TEST(StageRulesTest, RandomRulesOfALevel)
{
    struct Case {
        int32_t Level, TechMin, TechMax, Draws;
    };
    // Draws: one per weapon and per tank kind whose threshold the level
    // reaches (weapons 1, 5, 9, 15; kinds 1, 3, 9, 12, 17).
    const Case cases[] = {
        {1, 1, 1, 2},    {3, 1, 2, 3},    {5, 1, 4, 4},     {9, 2, 7, 6},     {10, 3, 8, 6},
        {15, 7, 12, 8},  {17, 9, 14, 9},  {20, 11, 16, 9},  {26, 16, 17, 9},  {27, 17, 17, 9},
        {999, 17, 17, 9}, {0, 0, 0, 0},   {-4, -3, -3, 0},
    };
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 77u, 123456u}) {
            SCOPED_TRACE(testing::Message() << "level " << c.Level << " seed " << seed);
            // The seed is set again before each call, so SeedAfter counts from a known state and
            // no earlier row has a say in the result.
            RandSeed = seed;
            game.SetRandomStageRules(c.Level);
            const TEtap& stage = *game.Stage;
            EXPECT_EQ(stage.TechMin, c.TechMin);
            EXPECT_EQ(stage.TechMax, c.TechMax);
            // Level 9 reaches weapon thresholds 1, 5 and 9 and kind thresholds 1, 3 and 9, so six
            // draws must separate the two seeds. Levels 0 and -4 reach none and must leave the
            // seed as it was.
            EXPECT_EQ(RandSeed, SeedAfter(seed, c.Draws));
            const int32_t weaponThresholds[] = {1, 5, 9, 15};
            const int32_t kindThresholds[] = {1, 3, 9, 12, 17};
            bool anyWeapon = false, anyKind = false;
            for (int32_t i = 0; i < 4; ++i) {
                // Index 0 is exempt: below level 1 it lies under its threshold too, yet it has to
                // stay allowed so that the stage has something to spawn.
                if (c.Level < weaponThresholds[i] && i > 0) {
                    EXPECT_FALSE(stage.EnemyWeapons[static_cast<size_t>(i)]);
                }
                anyWeapon = anyWeapon || stage.EnemyWeapons[static_cast<size_t>(i)];
            }
            for (int32_t i = 0; i < 5; ++i) {
                if (c.Level < kindThresholds[i] && i > 0) {
                    EXPECT_FALSE(stage.EnemyModels[static_cast<size_t>(i)]);
                }
                anyKind = anyKind || stage.EnemyModels[static_cast<size_t>(i)];
            }
            // At levels 0 and -4 the loops above require every later entry to be off, so these two
            // checks can hold there only if the first weapon and the first kind are on.
            EXPECT_TRUE(anyWeapon);
            EXPECT_TRUE(anyKind);
        }
    }
}

TEST(StageRulesTest, SpawnDrawsTakeOnlyWhatTheStageAllows)
{
    TWorldFixture world({"..."});
    TEtap& stage = *world.Game().Stage;

    // With a single entry allowed, each draw has one right answer. Twenty rounds make it unlikely
    // that a draw which ignores the flags passes by luck.
    stage.EnemyWeapons = {false, false, true, false};
    stage.EnemyModels = {false, false, false, false, true};
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(world.Game().RandomAllowedWeapon(), 2);
        EXPECT_EQ(world.Game().RandomAllowedModel(), 4);
    }

    // A file stage that allows nothing spawns BALL tanks of kind NORMAL, and
    // the draw cannot run forever.
    stage.EnemyWeapons = {};
    stage.EnemyModels = {};
    RandSeed = 99;
    EXPECT_EQ(world.Game().RandomAllowedWeapon(), 0);
    EXPECT_EQ(world.Game().RandomAllowedModel(), 0);
    // The unchanged seed shows that an empty set is answered with 0 without using up a random
    // number.
    EXPECT_EQ(RandSeed, 99u);
}

// With TechMin 12 above TechMax 4 there is no range to draw from, and the tank must come out at
// 12, the value of TechMin, rather than at 4 or somewhere between.
TEST(StageRulesTest, UpsideDownTechRangeSpawnsAtTheLowestLevel)
{
    TWorldFixture world({"#####", "#b.1#", "#####"});
    TGra& game = world.Game();
    // The map's base is handed to team 1, because an enemy needs a base of its own team to appear
    // on.
    world.Map().SetObject(1, 1, moBase, 1);
    TEtap& stage = *game.Stage;
    stage.TechMin = 12;
    stage.TechMax = 4;
    stage.EnemiesToSpawn = 1;
    stage.MaxEnemiesAlive = 1;
    stage.EnemyWeapons = {true, false, false, false};
    stage.EnemyModels = {true, false, false, false, false};
    game.Lives = 0; // no player's tank to take the base
    // The loop stops with the tick that makes the tank. The limit of 3000 ticks turns a spawn that
    // does not come into a failed assertion below instead of an endless test.
    for (int32_t tick = 0; tick < 3000 && stage.EnemiesToSpawn > 0; ++tick)
        game.UpdateWorld();
    ASSERT_EQ(stage.EnemiesToSpawn, 0);
    ASSERT_EQ(game.Tanks.Count(), 1);
    EXPECT_EQ(game.Tanks[0]->TechLevel, 12);
    EXPECT_EQ(game.Tanks[0]->Team, 1);
}

// Runs the same stage twice, once in play and once with the end countdown already started. In play
// the player, enemies and allies all appear; during the countdown none of them may.
TEST(StageRulesTest, SpawningKeepsEachSideToItsCapAndItsOwnBases)
{
    struct Case {
        int32_t EndCountdown;
        bool Spawns;
    };
    for (const Case c : {Case{0, true}, Case{5, false}}) {
        SCOPED_TRACE(c.EndCountdown);
        TWorldFixture world({"#########", "#b.....b#", "#.......#", "#.......#", "#########"});
        TGra& game = world.Game();
        // Of the two bases, the one in column 7 goes to team 1 and the one in column 1 stays with
        // team 0. The column of a new tank therefore tells whose base it used.
        world.Map().SetObject(7, 1, moBase, 1);
        Profil = std::make_unique<TProfil>();
        Profil->TechLevel = 6;
        TEtap& stage = *game.Stage;
        stage.EndCountdown = c.EndCountdown;
        stage.EnemiesToSpawn = 6;
        stage.MaxEnemiesAlive = 2;
        stage.AlliesToSpawn = 4;
        stage.MaxAlliesAlive = 1;
        stage.TechMin = stage.TechMax = 6;
        stage.EnemyWeapons = {true, false, false, false};
        stage.EnemyModels = {true, false, false, false, false};
        game.Lives = 2;
        bool playerSeen = false;
        for (int32_t tick = 0; tick < 3000; ++tick) {
            game.UpdateWorld();
            playerSeen = playerSeen || game.Player->Tank;
            // A tank made in this tick stands on a base of its own team.
            for (int32_t i = 0; i < game.Tanks.Count(); ++i) {
                const TCzolg* tank = game.Tanks[i];
                // Only tanks of age 0 are looked at, since an older one may have driven away from
                // its base.
                if (tank->Age == 0) {
                    ASSERT_EQ(tank->CellX(), tank->Team == 0 ? 1 : 7);
                }
            }
            // The caps are tested after every tick and not just at the end, so going over them for
            // a moment is caught as well. The limits repeat MaxEnemiesAlive 2 and MaxAlliesAlive 1
            // from above.
            ASSERT_LE(CountOtherTeamTanks(0, true), 2);
            ASSERT_LE(CountTeamTanks(0, true), 1);
            ASSERT_GE(stage.EnemiesToSpawn, 0);
            ASSERT_GE(stage.AlliesToSpawn, 0);
        }
        EXPECT_EQ(playerSeen, c.Spawns);
        EXPECT_EQ(stage.EnemiesToSpawn < 6, c.Spawns);
        EXPECT_EQ(stage.AlliesToSpawn < 4, c.Spawns);
        game.Tanks.Clear();
        // Profil is a global and would otherwise carry over into the next round and the next test.
        Profil.reset();
    }
}

struct ObjectivesTest : ::testing::Test {
    // Player's team 0 with one building ('0'), team 1 with one ('1'), and a
    // team 2 without any.
    TWorldFixture World{{"#######", "#b.0.1#", "#.....#", "#######"}, 3};
    // Game and Stage refer into World, so World has to stay declared before them: members are
    // initialised in the order of their declaration.
    TGra& Game = World.Game();
    TEtap& Stage = *Game.Stage;

    TCzolg* MobileTank(int32_t x, int32_t y, int32_t team)
    {
        return CreateTank(x, y, 1, 0, 0, false, &World.Map(), team);
    }
};

// A kill target is impossible only when kills are short, no enemy is left to spawn and the ally is
// dead. With 2 of 3 kills, either 5 enemies to spawn or a living ally keeps it open. A target of
// -1 is neither met nor impossible.
TEST_F(ObjectivesTest, KillTargets)
{
    struct Case {
        int32_t Needed, Kills, ToSpawn;
        bool AllyAlive, Met, Impossible;
    };
    const Case cases[] = {
        {0, 0, 0, false, true, false},   {3, 2, 5, false, false, false}, {3, 3, 0, false, true, false},
        {3, 4, 0, false, true, false},   {3, 2, 0, true, false, false},  {3, 2, 0, false, false, true},
        {-1, 0, 0, false, false, false},
    };
    TCzolg* ally = MobileTank(2, 2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Needed << " needed, " << c.Kills << " kills, " << c.ToSpawn
                                        << " to spawn, ally " << c.AllyAlive);
        Stage.KillsNeeded = c.Needed;
        Stage.Kills = c.Kills;
        Stage.EnemiesToSpawn = c.ToSpawn;
        // One tank serves every row: a DeathTimer of 1 makes it count as dead while it stays in
        // the list, and 0 brings it back.
        ally->DeathTimer = c.AllyAlive ? 0 : 1;
        EXPECT_EQ(Game.KillTargetMet(), c.Met);
        EXPECT_EQ(Game.KillTargetImpossible(), c.Impossible);
    }
}

TEST_F(ObjectivesTest, GoldTargets)
{
    Stage.GoldNeeded = 2;
    Stage.GoldToPlace = 0;
    EXPECT_FALSE(Game.GoldTargetMet());
    EXPECT_TRUE(Game.GoldTargetImpossible());

    // One gold lying on the map is enough to keep a target of 2 open; the test for impossible does
    // not ask whether the gold left would suffice. Gold still to be placed, further down, counts
    // in the same way.
    SpawnItem(2, 2, ikGold, &World.Map(), true, false);
    EXPECT_FALSE(Game.GoldTargetImpossible());
    Game.Items.Clear();
    Stage.GoldToPlace = 1;
    EXPECT_FALSE(Game.GoldTargetImpossible());

    Stage.GoldNeeded = 0;
    EXPECT_TRUE(Game.GoldTargetMet());
    EXPECT_FALSE(Game.GoldTargetImpossible());
    // A negative gold target counts as met, unlike the negative kill target above.
    Stage.GoldNeeded = -3;
    EXPECT_TRUE(Game.GoldTargetMet());
}

TEST_F(ObjectivesTest, BuildingTargetsCountOnlyTheStagesTeams)
{
    Tmapa& map = World.Map();
    Stage.DestroyBuildings = true;
    Stage.DefendBuildings = true;
    EXPECT_FALSE(Game.EnemyBuildingsDestroyed(&map));
    EXPECT_FALSE(Game.OwnBuildingsLost(&map));

    // The counts are indexed by team, with the player's at 0. Here teams 1 and 2 have nothing
    // left, so the enemy's buildings are gone; in the next step the zero at index 0 means that the
    // player's are.
    map.BuildingCounts = {1, 0, 0};
    EXPECT_TRUE(Game.EnemyBuildingsDestroyed(&map));
    map.BuildingCounts = {0, 2, 0};
    EXPECT_TRUE(Game.OwnBuildingsLost(&map));

    // Counts shorter than the teams, no teams at all, no map: nothing read
    // out of bounds, and what is not there counts as no building.
    map.BuildingCounts = {1};
    EXPECT_TRUE(Game.EnemyBuildingsDestroyed(&map));
    map.BuildingCounts.clear();
    EXPECT_TRUE(Game.OwnBuildingsLost(&map));
    Stage.TeamCount = 0;
    EXPECT_TRUE(Game.EnemyBuildingsDestroyed(&map));
    EXPECT_TRUE(Game.EnemyBuildingsDestroyed(nullptr));
    // Nothing is compared here: with a team count of 0 it is enough that both calls return.
    Game.PickTeamColours();
    Game.DeriveTeamColours();

    // With both objectives switched off the counts no longer matter. Ten enemy buildings still
    // give "destroyed", and no building of one's own still gives "not lost", so neither can hold
    // up or fail a stage.
    Stage.DestroyBuildings = false;
    Stage.DefendBuildings = false;
    map.BuildingCounts = {0, 5, 5};
    Stage.TeamCount = 3;
    EXPECT_TRUE(Game.EnemyBuildingsDestroyed(&map));
    EXPECT_FALSE(Game.OwnBuildingsLost(&map));
}

struct StageEndTest : ObjectivesTest {
    void SetUp() override
    {
        Stage.ReturnToBase = true;
        Game.Lives = 3;
        Profil = std::make_unique<TProfil>();
        Profil->TechLevel = 6;
    }
    // TearDown runs before the fixture's members are destroyed, so the profile goes while World
    // still exists.
    void TearDown() override { Profil.reset(); }

    TCzolg* PlayerTankAt(int32_t x, int32_t y)
    {
        CreatePlayerTank(x, y, &World.Map());
        return Game.Player->Tank;
    }
};

TEST_F(StageEndTest, NoObjectiveIsASuccessThatWaitsForTheReturnToAnOwnBase)
{
    TCzolg* tank = PlayerTankAt(2, 2);
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Resolved);
    EXPECT_TRUE(Stage.Success);
    EXPECT_EQ(Stage.EndCountdown, 0);

    // Rolling over the base is not enough; standing on it is.
    tank->X = 1.5;
    tank->Y = 1.45;
    tank->Moved = true;
    Game.CheckStageEnd();
    EXPECT_EQ(Stage.EndCountdown, 0);
    tank->Moved = false;
    Game.CheckStageEnd();
    EXPECT_EQ(Stage.EndCountdown, 100);
    EXPECT_EQ(tank->Y, 1.5);

    // The countdown starts at 100 and loses one per call: after 99 calls 1 is left, and the
    // hundredth finishes the stage.
    for (int32_t i = 0; i < 99; ++i)
        Game.CheckStageEnd();
    EXPECT_FALSE(Stage.Finished);
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Finished);
}

TEST_F(StageEndTest, ABaseOfAnotherTeamDoesNotCount)
{
    World.Map().SetObject(1, 1, moBase, 1);
    TCzolg* tank = PlayerTankAt(1, 1);
    tank->Moved = false;
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Resolved);
    EXPECT_EQ(Stage.EndCountdown, 0);
}

TEST_F(StageEndTest, WithoutATankOrWithoutTheReturnTheCountdownStartsAtOnce)
{
    // No tank exists yet, so there is nobody to wait for and the countdown starts in the same call
    // that settles the stage.
    Game.CheckStageEnd();
    EXPECT_EQ(Stage.EndCountdown, 100);

    Stage.EndCountdown = 0;
    Stage.ReturnToBase = false;
    PlayerTankAt(4, 2)->Moved = true;
    Game.CheckStageEnd();
    EXPECT_EQ(Stage.EndCountdown, 100);
}

TEST_F(StageEndTest, AFailureInTheSameTickOutweighsTheSuccess)
{
    // Without other objectives this stage would be a success at once, but the zero at index 0 says
    // that the player's buildings are lost.
    Stage.DefendBuildings = true;
    World.Map().BuildingCounts = {0, 1, 0};
    PlayerTankAt(2, 2);
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Resolved);
    EXPECT_FALSE(Stage.Success);
}

TEST_F(StageEndTest, ASuccessCanTurnIntoAFailureOnTheWayBack)
{
    Stage.KillsNeeded = 1;
    Stage.Kills = 1;
    Stage.EnemiesToSpawn = 0;
    PlayerTankAt(4, 2);
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Success);
    // No gold lies on the map and none is to be placed, so a target of 1 cannot be reached. The
    // tank stands away from the base, the countdown has not begun, and the result can still
    // change.
    Stage.GoldNeeded = 1;
    Game.CheckStageEnd();
    EXPECT_TRUE(Stage.Resolved);
    EXPECT_FALSE(Stage.Success);
}

// Start -10 and score 2147483647 differ by 2147483657, which wraps to -2147483639 in 32 bits
// before it is added to the 64-bit experience. A score below the start, 100 after 250, takes 150
// away.
TEST(StageRulesCommitTest, TheStagesScoreIsA32BitDifferenceWidenedWithItsSign)
{
    struct Case {
        int32_t Start, Score;
        int64_t Before, After;
    };
    const Case cases[] = {
        {0, 350, 1000, 1350},
        {250, 100, 1000, 850},
        {-10, INT32_MAX, 0, -2147483639},            // the difference wraps in 32 bits
        {INT32_MIN, 0, 5, 5 - 2147483648LL},         // and so does this one
        {0, INT32_MAX, 4000000000LL, 6147483647LL},  // experience itself is 64-bit
    };
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    Profil = std::make_unique<TProfil>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " -> " << c.Score);
        Profil->Experience = c.Before;
        game.StageStartScore = c.Start;
        game.Score = c.Score;
        game.CommitStageResult();
        EXPECT_EQ(Profil->Experience, c.After);
        EXPECT_EQ(game.StageStartScore, c.Start);
    }
    Profil.reset();
}

TEST(StageRulesCommitTest, TheLevelBecomesTheStartingLevelAndMaybeTheHighest)
{
    TWorldFixture world({"..."});
    TGra& game = world.Game();
    Profil = std::make_unique<TProfil>();
    Profil->MaxLevel = 4;
    game.Level = 5;
    game.Finish();
    EXPECT_EQ(Profil->MaxLevel, 5);
    EXPECT_EQ(Profil->StartingLevel, 5);
    // A lower level moves StartingLevel down to 2, while MaxLevel keeps the 5 it has reached.
    game.Level = 2;
    game.Finish();
    EXPECT_EQ(Profil->MaxLevel, 5);
    EXPECT_EQ(Profil->StartingLevel, 2);
    Profil.reset();
}

} // namespace
