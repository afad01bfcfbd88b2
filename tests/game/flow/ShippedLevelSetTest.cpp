// The level set the game ships, read with the game's own reader: every stage
// reads to its end, every value is one the world can hold, and every mission
// can be completed on its map.
#include "Game.h"
#include "Item.h"
#include "LevelSetFile.h"
#include "Map.h"
#include "MapSets.h"
#include "Paths.h"
#include "Tank.h"
#include "TextLayout.h"
#include "game/WorldFixture.h"
#include "support/GameFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <queue>
#include <set>

namespace {

// Runs in the game's own folder instead of a temporary one, so the tests read the real level
// files.
class ShippedLevelSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to be entered before the list is built, because the sets are looked up
        // from there. A failure ends SetUp here.
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder(Folder));
        BuildMapSetList();
    }
    void TearDown() override { MapSets.clear(); }

    // Optional, because it stays empty until SetUp has found the game folder.
    std::optional<TWorkingFolder> Folder;
};

// Cells a tank can reach from the player's bases, crates and mines counted
// as passable (a crate is shot away, a mine only hurts).
std::set<std::pair<int32_t, int32_t>> Reachable(const Tmapa& map)
{
    // A breadth-first flood. A cell enters seen at the moment it is queued, so it is queued once
    // and the loop ends. Without a base of team 0 the result is empty.
    std::set<std::pair<int32_t, int32_t>> seen;
    std::queue<std::pair<int32_t, int32_t>> open;
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x)
            if (map.GetObject(x, y) == moBase && map.GetObjectTeam(x, y) == 0 && seen.insert({x, y}).second)
                open.push({x, y});
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        // Four directions only: a gap that is open just diagonally does not connect two cells.
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : steps) {
            const int32_t nx = x + d[0];
            const int32_t ny = y + d[1];
            // Neighbours may lie outside the map, such as x = -1, so this relies on IsPassable to
            // turn them down. It is asked first, which keeps blocked cells out of seen.
            if (map.IsPassable(nx, ny, false, false, true, false) && seen.insert({nx, ny}).second)
                open.push({nx, ny});
        }
    }
    return seen;
}

// For things that are not entered themselves, such as a building: it is enough that a tank can
// stand on one of the four cells beside it.
bool NextToReachable(const std::set<std::pair<int32_t, int32_t>>& reach, int32_t x, int32_t y)
{
    return reach.count({x + 1, y}) || reach.count({x - 1, y}) || reach.count({x, y + 1}) || reach.count({x, y - 1});
}

TEST_F(ShippedLevelSetTest, EveryStageIsValidAndEveryMissionKindIsThere)
{
    // The campaign must come first in the list, with at least one more set behind it.
    ASSERT_GE(MapSets.size(), 2u);
    const TMapSet& set = MapSets[0];
    EXPECT_EQ(set.Caption, "Campaign");
    ASSERT_GE(set.LevelCount, 6);

    std::ifstream file(ResolvePath(LevelPath("Campaign.zrvkmap")), std::ios::binary);
    ASSERT_TRUE(file);
    file.seekg(0, std::ios::end);
    const int64_t fileSize = file.tellg();

    bool kills = false, destroy = false, defend = false, gold = false, boss = false, returnToBase = false;
    for (int32_t n = 1; n <= set.LevelCount; ++n) {
        SCOPED_TRACE(testing::Message() << "stage " << n);
        // A new world for each stage, so nothing read for one stage can hide a value lacking in
        // the next. ReadLevel replaces the tiny map.
        TWorldFixture world({"..."});
        ASSERT_TRUE(SeekLevel(file, n));
        ReadLevel(&world.Map(), &world.Game(), file);
        // Read to the end of its record: the next marker or the file's end.
        const int64_t end = n < set.LevelCount ? set.Stages[static_cast<size_t>(n)].Offset : fileSize;
        // Stages counts from 0 and n from 1, so Stages[n] is the stage after this one. In a set of
        // six, stage 1 must end where Stages[1] starts, and stage 6 at the end of the file.
        EXPECT_EQ(static_cast<int64_t>(file.tellg()), end);
        // Reading may leave the stream with its end flag set, which would make the next seek or
        // read fail.
        file.clear();

        const Tmapa& map = world.Map();
        const TEtap& stage = *world.Game().Stage;
        EXPECT_FALSE(stage.Description.empty());
        EXPECT_FALSE(set.Stages[static_cast<size_t>(n - 1)].Title.empty());
        EXPECT_LE(LineCount(WordWrap(stage.Description, 44, 0)), 10) << "the briefing shows it whole";
        EXPECT_GE(map.Width, 3);
        EXPECT_GE(map.Height, 3);
        EXPECT_GE(stage.TeamCount, 2);
        EXPECT_LE(0, stage.TechMin);
        EXPECT_LE(stage.TechMin, stage.TechMax);
        EXPECT_LE(stage.TechMax, kTechLevelMax);
        // With no weapon or no model allowed there would be nothing to equip an enemy with.
        EXPECT_NE(std::count(stage.EnemyWeapons.begin(), stage.EnemyWeapons.end(), true), 0);
        EXPECT_NE(std::count(stage.EnemyModels.begin(), stage.EnemyModels.end(), true), 0);
        for (const TStageLight& light : stage.Lights)
            EXPECT_LE(light.Colour[0] + light.Colour[1] + light.Colour[2], 1.0f);

        const auto reach = Reachable(map);
        int32_t ownBuildings = 0, enemyBuildings = 0, enemyBases = 0;
        for (int32_t y = 0; y < map.Height; ++y) {
            for (int32_t x = 0; x < map.Width; ++x) {
                const TMapCell& c = map.Cell(x, y);
                SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
                EXPECT_TRUE(c.Kind >= ckVoid && c.Kind <= ckGrate);
                EXPECT_TRUE(c.Object >= moNone && c.Object <= moCrate);
                const bool edge = x == 0 || y == 0 || x == map.Width - 1 || y == map.Height - 1;
                // The border needs walls that no shot can remove, or tanks could get to the edge
                // of the map.
                if (edge) {
                    EXPECT_TRUE(c.Kind == ckWall && c.HitPoints >= kIndestructible) << "closed border";
                }
                if (c.Object == moBase || c.Object == moBuilding) {
                    EXPECT_TRUE(c.ObjectTeam >= 0 && c.ObjectTeam < stage.TeamCount);
                    EXPECT_EQ(c.Kind, ckFloor);
                }
                if (c.Object == moBase && c.ObjectTeam != 0) {
                    ++enemyBases;
                    EXPECT_TRUE(reach.count({x, y})) << "enemies come out of every base";
                }
                if (c.Object == moBuilding) {
                    // A building needs hit points to be standing, but fewer than kIndestructible,
                    // or a mission to destroy it could not be met.
                    EXPECT_TRUE(c.HitPoints > 0 && c.HitPoints < kIndestructible);
                    EXPECT_TRUE(NextToReachable(reach, x, y));
                    // The conditional picks the counter to raise; team 0 is the player's.
                    ++(c.ObjectTeam == 0 ? ownBuildings : enemyBuildings);
                }
            }
        }
        for (int32_t i = 0; i < world.Game().Items.Count(); ++i) {
            const TPrzedmiot& item = *world.Game().Items[i];
            EXPECT_TRUE(item.Kind >= 0 && item.Kind <= ikWeaponLast);
            // An item behind closed walls could not be collected.
            EXPECT_TRUE(reach.count({item.CellX(), item.CellY()}));
        }
        for (int32_t i = 0; i < world.Game().Tanks.Count(); ++i) {
            const TCzolg& tank = *world.Game().Tanks[i];
            // A tank placed by the level must start on plain floor, not inside a wall or on top of
            // an object.
            EXPECT_EQ(map.GetKind(tank.CellX(), tank.CellY()), ckFloor);
            EXPECT_EQ(map.GetObject(tank.CellX(), tank.CellY()), moNone);
            EXPECT_TRUE(tank.Team >= 0 && tank.Team < stage.TeamCount);
        }

        // Every objective can be met: a stage without one would be won at once.
        EXPECT_TRUE(stage.KillsNeeded > 0 || stage.GoldNeeded > 0 || stage.DestroyBuildings || stage.DefendBuildings);
        if (stage.DefendBuildings) {
            EXPECT_TRUE(stage.KillsNeeded > 0 || stage.GoldNeeded > 0 || stage.DestroyBuildings)
                << "defending alone ends the stage in its first tick";
            EXPECT_GT(ownBuildings, 0);
        }
        if (stage.KillsNeeded > 0) {
            // Needing 10 kills with 8 enemies to spawn could not be won. The enemies also need a
            // base to come from and room for at least one alive.
            EXPECT_GE(stage.EnemiesToSpawn, stage.KillsNeeded);
            EXPECT_GE(stage.MaxEnemiesAlive, 1);
            EXPECT_GT(enemyBases, 0);
        }
        if (stage.DestroyBuildings) {
            EXPECT_GT(enemyBuildings, 0);
        }
        if (stage.GoldNeeded > 0) {
            // Gold still to be placed and gold counted in the world must together cover the goal:
            // 3 to place and 2 counted are enough for 5.
            EXPECT_GE(stage.GoldToPlace + CountGold(true), stage.GoldNeeded);
        }

        // Boss stages are counted apart, so the set must also hold a plain kill mission. One stage
        // may raise several of these flags.
        kills |= stage.KillsNeeded > 0 && !stage.Boss;
        destroy |= stage.DestroyBuildings;
        defend |= stage.DefendBuildings;
        gold |= stage.GoldNeeded > 0;
        boss |= stage.Boss && stage.KillsNeeded > 0;
        returnToBase |= stage.ReturnToBase;
    }
    EXPECT_TRUE(kills && destroy && defend && gold && boss && returnToBase);
}

} // namespace
