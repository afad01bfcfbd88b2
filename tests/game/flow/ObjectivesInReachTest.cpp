// Every stage the game can make or read can be decided by play: each
// objective it keeps is one that play can meet, and none is lost before the
// player has done anything.
#include "../data/LevelSetWriter.h"
#include "game/GameFlowFixture.h"
#include "support/Files.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using levelset::TCellRecord;
using levelset::TItemRecord;
using levelset::TStageRecord;

namespace {

struct ObjectivesInReachTest : ::testing::Test, TGameFlowFixture {};

// Counts of what the map holds for each side, as play meets it: enemies
// appear only on a base of theirs that a tank can stand on.
struct TSides {
    int32_t OwnBases = 0;
    int32_t EnemyBases = 0;
    int32_t OwnBuildings = 0;
    int32_t DestructibleEnemyBuildings = 0;
};

TSides CountSides(const Tmapa& map)
{
    TSides sides;
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& c = map.Cell(x, y);
            const bool own = c.ObjectTeam == 0;
            if (c.Object == moBase && (c.Kind == ckFloor || c.GrateHeight == 0.0))
                ++(own ? sides.OwnBases : sides.EnemyBases);
            if (c.Object == moBuilding && own)
                ++sides.OwnBuildings;
            if (c.Object == moBuilding && !own && c.HitPoints < kIndestructible)
                ++sides.DestructibleEnemyBuildings;
        }
    return sides;
}

// The first objective of the stage that no play can meet, or "".
std::string ObjectiveOutOfReach(const TGra& game)
{
    const TEtap& stage = *game.Stage;
    const TSides sides = CountSides(*game.Map);
    if (sides.OwnBases == 0)
        return "no base to start from";
    if (stage.KillsNeeded < 0)
        return "kills that are never met";
    if (stage.KillsNeeded > 0 && (sides.EnemyBases == 0 || stage.MaxEnemiesAlive < 1))
        return "kills with no enemy to appear";
    if (stage.KillsNeeded > 0 && stage.EnemiesToSpawn < stage.KillsNeeded)
        return "more kills than enemies";
    if (stage.GoldNeeded > stage.GoldToPlace + CountGold(false))
        return "more gold than there is";
    if (stage.DefendBuildings && sides.OwnBuildings == 0)
        return "no building to defend";
    if (stage.DestroyBuildings && sides.DestructibleEnemyBuildings == 0)
        return "no enemy building that can be destroyed";
    return "";
}

TEST_F(ObjectivesInReachTest, EveryGeneratedStageOfTheRandomSet)
{
    TGra& game = StartGameAt(1);
    int32_t stages = 0;
    int32_t withoutEnemyBase = 0;
    for (int32_t level = 1; level <= 999; ++level) {
        // A few seeds a level, different for each, and two known to give a
        // kill objective on a map where every base went to the player.
        std::vector<uint32_t> seeds;
        for (uint32_t i = 0; i < 4; ++i)
            seeds.push_back(static_cast<uint32_t>(level) * 7919u + i * 104729u);
        if (level == 10)
            seeds.push_back(15848);
        if (level == 8)
            seeds.push_back(261335);
        for (const uint32_t seed : seeds) {
            game.Level = level;
            // The stage is made on a new map, as a game makes its first.
            game.Tanks.Clear();
            game.Items.Clear();
            game.Map = std::make_unique<Tmapa>();
            RandSeed = seed;
            game.LoadLevel(game.Map.get(), "");
            ++stages;
            const TEtap& stage = *game.Stage;
            ASSERT_EQ(ObjectiveOutOfReach(game), "") << "level " << level << " seed " << seed;
            // A boss stage is one with a boss to kill, over its red abyss; any
            // other keeps an objective and does not look like a boss stage.
            const float* abyss = game.Map->AbyssColour;
            const bool redAbyss = abyss[0] == 0.2f && abyss[1] == 0.0f && abyss[2] == 0.0f;
            ASSERT_EQ(redAbyss, stage.Boss) << "level " << level << " seed " << seed;
            if (stage.Boss)
                ASSERT_GT(stage.KillsNeeded, 0) << "level " << level << " seed " << seed;
            else
                ASSERT_TRUE(stage.DefendBuildings || stage.DestroyBuildings || stage.KillsNeeded != 0 ||
                            stage.GoldNeeded != 0)
                    << "level " << level << " seed " << seed;
            if (CountSides(*game.Map).EnemyBases == 0)
                ++withoutEnemyBase;
        }
    }
    // The stages above did meet maps without an enemy base.
    EXPECT_GT(withoutEnemyBase, 0) << stages;
}

// A stage of a level-set file on a map drawn with:
//   '#' wall that cannot be destroyed   '.' floor   ' ' abyss
//   'B' base of the player's team       'E' enemy base   'e' enemy base in the abyss
//   'b' base of the player's team in the abyss          'W' base of the player's team on a wall
//   'H' building of the player's team   'K' enemy building   'k' one that cannot be destroyed
TStageRecord FileStage(const std::vector<std::string>& rows)
{
    TStageRecord s;
    s.Width = static_cast<int32_t>(rows[0].size());
    s.Height = static_cast<int32_t>(rows.size());
    s.ReturnToBase = true;
    s.TechMin = s.TechMax = 1;
    s.EnemyWeapons = {true, false, false, false};
    s.EnemyModels = {true, false, false, false, false};
    s.TeamColours = {{0.1, 0.4, 0.1}, {0.4, 0.1, 0.1}};
    for (const std::string& row : rows)
        for (const char ch : row) {
            TCellRecord c;
            switch (ch) {
            case '#': c.Kind = ckWall, c.WallHeight = 1.0, c.HitPoints = kIndestructible; break;
            case ' ': c.Kind = ckVoid; break;
            case 'B': c.Object = moBase, c.ObjectTeam = 0; break;
            case 'E': c.Object = moBase, c.ObjectTeam = 1; break;
            case 'e': c.Kind = ckVoid, c.Object = moBase, c.ObjectTeam = 1; break;
            case 'b': c.Kind = ckVoid, c.Object = moBase, c.ObjectTeam = 0; break;
            case 'W': c.Kind = ckWall, c.WallHeight = 1.0, c.HitPoints = kIndestructible, c.Object = moBase; break;
            case 'H': c.Object = moBuilding, c.ObjectTeam = 0, c.HitPoints = 50; break;
            case 'K': c.Object = moBuilding, c.ObjectTeam = 1, c.HitPoints = 50; break;
            case 'k': c.Object = moBuilding, c.ObjectTeam = 1, c.HitPoints = kIndestructible; break;
            default: break;
            }
            s.Cells.push_back(c);
        }
    return s;
}

// A stage of a file keeps what the map lets play meet. One left with nothing
// to win of what its author asked, or with nowhere for the player's tank to
// appear, is not played at all.
TEST_F(ObjectivesInReachTest, StagesOfALevelSetFile)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        int32_t Kills, ToSpawn, MaxAlive;
        int32_t Gold, GoldToPlace;
        std::vector<TItemRecord> Items;
        bool Defend, Destroy;
        // Whether the stage is played, and what it then asks.
        bool Playable;
        int32_t WantKills = 0, WantGold = 0;
        bool WantDefend = false, WantDestroy = false;
    };
    const std::vector<std::string> both = {"#######", "#B.H.E#", "#..K..#", "#######"};
    const Case cases[] = {
        {"kills that can be made", both, 3, 4, 1, 0, 0, {}, false, false, true, 3, 0, false, false},
        {"more kills than enemies", both, 5, 2, 1, 0, 0, {}, false, false, true, 2, 0, false, false},
        {"kills with no enemy base, beside gold", {"#####", "#B.H#", "#####"}, 3, 5, 2, 2, 2, {}, false, false, true,
         0, 2, false, false},
        {"kills with no enemy base", {"#####", "#B.H#", "#####"}, 3, 5, 2, 0, 0, {}, false, false, false},
        {"kills from a base in the abyss", {"######", "#B..e#", "######"}, 2, 5, 2, 0, 0, {}, false, false, false},
        {"kills of enemies never let out", both, 2, 4, 0, 0, 0, {}, false, false, false},
        {"kills below zero", both, -1, 4, 1, 0, 0, {}, false, false, false},
        {"gold that is there", both, 0, 0, 0, 3, 2, {{2, 2, ikGold}}, false, false, true, 0, 3, false, false},
        {"more gold than there is", both, 0, 0, 0, 5, 1, {{2, 2, ikGold}}, false, false, true, 0, 2, false, false},
        {"gold with none to come", both, 0, 0, 0, 3, 0, {}, false, false, false},
        {"a building to defend", both, 0, 0, 0, 0, 0, {}, true, true, true, 0, 0, true, true},
        {"no building to defend", {"######", "#B.KE#", "######"}, 0, 0, 0, 0, 0, {}, true, true, true, 0, 0, false,
         true},
        {"enemy buildings beside one nothing destroys", {"#######", "#B.HkK#", "#######"}, 0, 0, 0, 0, 0, {}, true,
         true, true, 0, 0, true, true},
        {"only enemy buildings nothing destroys", {"#######", "#B.Hk.#", "#######"}, 0, 0, 0, 0, 0, {}, true, true,
         false},
        {"nothing asked", both, 0, 0, 0, 0, 0, {}, false, false, true, 0, 0, false, false},
        {"only buildings to defend", both, 0, 0, 0, 0, 0, {}, true, false, true, 0, 0, true, false},
        {"no base of the player's", {"######", "#..HE#", "######"}, 3, 4, 1, 0, 0, {}, false, false, false},
        {"the player's base in the abyss", {"######", "#b.HE#", "######"}, 3, 4, 1, 0, 0, {}, false, false, false},
        {"the player's base on a wall", {"######", "#W.HE#", "######"}, 3, 4, 1, 0, 0, {}, false, false, false},
    };
    TTempFolder folder;
    std::filesystem::create_directory(folder.Path() / "Levels");
    TGra& game = StartGameAt(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TStageRecord s = FileStage(c.Rows);
        s.KillsNeeded = c.Kills;
        s.EnemiesToSpawn = c.ToSpawn;
        s.MaxEnemiesAlive = c.MaxAlive;
        s.GoldNeeded = c.Gold;
        s.GoldToPlace = c.GoldToPlace;
        s.Items = c.Items;
        s.DefendBuildings = c.Defend;
        s.DestroyBuildings = c.Destroy;
        WriteFile(folder.Path() / "Levels" / "set.zrvkmap", levelset::LevelSetBytes({s}));

        game.Level = 1;
        TRecordingMessageBoxes boxes;
        ASSERT_EQ(game.LoadLevel(game.Map.get(), "Levels\\set.zrvkmap"), c.Playable);
        if (!c.Playable) {
            ASSERT_EQ(boxes.Boxes.size(), 1u);
            EXPECT_NE(boxes.Boxes[0].Text.find("Level 1 of the map set"), std::string::npos);
            EXPECT_NE(boxes.Boxes[0].Text.find("cannot be played"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(boxes.Boxes.empty());
        const TEtap& stage = *game.Stage;
        ASSERT_EQ(game.Map->Width, s.Width);
        EXPECT_EQ(stage.KillsNeeded, c.WantKills);
        EXPECT_EQ(stage.GoldNeeded, c.WantGold);
        EXPECT_EQ(stage.GoldMission, c.WantGold > 0);
        EXPECT_EQ(stage.DefendBuildings, c.WantDefend);
        EXPECT_EQ(stage.DestroyBuildings, c.WantDestroy);
        EXPECT_EQ(ObjectiveOutOfReach(game), "");
    }
}

// Destroying what can be destroyed wins the stage; a building nothing
// destroys is not asked for.
TEST_F(ObjectivesInReachTest, TheBuildingsToDestroyAreThoseThatCanBe)
{
    TTempFolder folder;
    std::filesystem::create_directory(folder.Path() / "Levels");
    TStageRecord s = FileStage({"#######", "#B.kK.#", "#######"});
    s.DestroyBuildings = true;
    WriteFile(folder.Path() / "Levels" / "set.zrvkmap", levelset::LevelSetBytes({s}));
    TGra& game = StartGameAt(1);
    game.Level = 1;
    ASSERT_TRUE(game.LoadLevel(game.Map.get(), "Levels\\set.zrvkmap"));
    Tmapa& map = *game.Map;
    map.Update();
    EXPECT_EQ(game.EnemyBuildingCount(&map), 1);
    EXPECT_FALSE(game.EnemyBuildingsDestroyed(&map));

    map.DamageCell(4, 1, 1000, true);
    for (int32_t tick = 0; tick < 31; ++tick) // the building's fuse burns down
        map.Update();
    EXPECT_EQ(game.EnemyBuildingCount(&map), 0);
    EXPECT_TRUE(game.EnemyBuildingsDestroyed(&map));
}

} // namespace
