// Random stages over a few hundred seeds: their shape, their border, one
// connected floor, and objects placed where they may stand.
#include "Item.h"
#include "Map.h"
#include "Particle.h"
#include "Tank.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <queue>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kSeeds = 250;

// A stage as the running game asks for one: teams and boss flag set first.
void GenerateStage(TWorldFixture& world, uint32_t seed, int32_t teams, bool boss)
{
    world.Game().Stage->TeamCount = teams;
    world.Game().Stage->Boss = boss;
    world.Game().Stage->TeamColours.resize(static_cast<size_t>(teams));
    RandSeed = seed;
    world.Map().Generate();
}

int32_t ReachableFloors(const Tmapa& map, int32_t fromX, int32_t fromY)
{
    std::set<std::pair<int32_t, int32_t>> seen{{fromX, fromY}};
    std::queue<std::pair<int32_t, int32_t>> open;
    open.push({fromX, fromY});
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (map.Inside(nx, ny) && map.Cell(nx, ny).Kind == ckFloor && seen.insert({nx, ny}).second)
                open.push({nx, ny});
        }
    }
    return static_cast<int32_t>(seen.size());
}

int32_t WallNeighbours(const Tmapa& map, int32_t x, int32_t y)
{
    return (map.GetKind(x + 1, y) == ckWall) + (map.GetKind(x - 1, y) == ckWall) +
           (map.GetKind(x, y + 1) == ckWall) + (map.GetKind(x, y - 1) == ckWall);
}

} // namespace

TEST(MapGenerationTest, SizeBorderAndOneConnectedFloor)
{
    TWorldFixture world({"."});
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        GenerateStage(world, seed * 7919u, 2 + seed % 3, false);
        const Tmapa& map = world.Map();

        EXPECT_EQ(map.Width % 2, 1);
        EXPECT_EQ(map.Height % 2, 1);
        EXPECT_GE(map.Width, 9);
        EXPECT_LE(map.Width, 23);
        EXPECT_GE(map.Height, 9);
        EXPECT_LE(map.Height, 23);
        EXPECT_GE(map.Width + map.Height, 26);
        ASSERT_EQ(map.Rows.size(), static_cast<size_t>(map.Height));
        for (const auto& row : map.Rows)
            ASSERT_EQ(row.size(), static_cast<size_t>(map.Width));

        int32_t floors = 0, firstX = -1, firstY = -1;
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x) {
                const TMapCell& c = map.Cell(x, y);
                ASSERT_TRUE(c.Kind == ckFloor || c.Kind == ckWall || c.Kind == ckGrate) << x << "," << y;
                if (x == 0 || y == 0 || x == map.Width - 1 || y == map.Height - 1) {
                    EXPECT_EQ(c.Kind, ckWall) << x << "," << y;
                    EXPECT_EQ(c.HitPoints, 1000) << x << "," << y;
                    EXPECT_FLOAT_EQ(c.Colour[0], 0.2f);
                    EXPECT_FLOAT_EQ(c.Colour[1], 0.2f);
                    EXPECT_FLOAT_EQ(c.Colour[2], 0.23f);
                }
                if (c.Kind == ckFloor && floors++ == 0)
                    firstX = x, firstY = y;
            }
        ASSERT_GT(floors, 0);
        EXPECT_EQ(ReachableFloors(map, firstX, firstY), floors);
    }
}

TEST(MapGenerationTest, WallsGratingsAndArches)
{
    TWorldFixture world({"."});
    int32_t gratings = 0, burning = 0, arches = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        GenerateStage(world, seed * 104729u, 3, false);
        const Tmapa& map = world.Map();
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x) {
                const TMapCell& c = map.Cell(x, y);
                if (c.Kind == ckWall) {
                    EXPECT_GE(c.WallHeight, 0.6);
                    EXPECT_LE(c.WallHeight, 1.5);
                    const bool rectangle = c.HitPoints == static_cast<int32_t>(std::nearbyint(c.WallHeight * 50)) && c.HitPoints >= 30 &&
                                           c.HitPoints <= 75;
                    EXPECT_TRUE(c.HitPoints == 100 || c.HitPoints == 1000 || rectangle) << c.HitPoints;
                    if (c.HitPoints >= 1000) {
                        EXPECT_FLOAT_EQ(c.Colour[2], 0.23f);
                    }
                } else if (c.Kind == ckGrate) {
                    ++gratings;
                    burning += c.Burning;
                    EXPECT_EQ(c.GrateHeight, 0.0);
                } else if (c.GrateHeight >= 0.0) {
                    ++arches;
                    EXPECT_GE(c.GrateHeight, 0.8);
                    EXPECT_EQ(WallNeighbours(map, x, y), 2) << x << "," << y;
                    EXPECT_NE(c.Object, moBuilding);
                    EXPECT_TRUE(c.GrateAngle == 0 || c.GrateAngle == 90 || c.GrateAngle == 180 ||
                                c.GrateAngle == 270);
                }
                for (const float channel : c.Colour) {
                    EXPECT_GE(channel, 0.0f);
                    EXPECT_LE(channel, 1.0f);
                }
                if (c.Kind == ckFloor) {
                    for (const float channel : c.Colour)
                        EXPECT_GE(channel, 0.25f) << "floors are pale";
                }
                if (c.Kind == ckGrate) {
                    for (const float channel : c.Colour)
                        EXPECT_LE(channel, 0.25f) << "gratings are dark";
                }
            }
        EXPECT_DOUBLE_EQ(map.AbyssLevel, -5.0);
        for (const float channel : map.AbyssColour) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LT(channel, 0.2f);
        }
    }
    EXPECT_GT(arches, 0);
    ASSERT_GT(gratings, 100);
    const double share = static_cast<double>(burning) / gratings;
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.42);
}

TEST(MapGenerationTest, ObjectsStandOnFreeInnerFloorsApartFromEachOther)
{
    TWorldFixture world({"."});
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const int32_t teams = 2 + static_cast<int32_t>(seed % 3);
        GenerateStage(world, seed * 15485863u, teams, false);
        const Tmapa& map = world.Map();
        int32_t counts[6] = {};
        int32_t ownBases = 0;
        std::vector<std::pair<int32_t, int32_t>> spaced; // bases and buildings
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x) {
                const TMapCell& c = map.Cell(x, y);
                ASSERT_GE(c.Object, moNone);
                ASSERT_LE(c.Object, moCrate);
                ++counts[c.Object];
                EXPECT_EQ(c.Fuse, 0);
                if (c.Object == moNone)
                    continue;
                EXPECT_EQ(c.Kind, ckFloor) << x << "," << y;
                EXPECT_TRUE(x > 0 && y > 0 && x < map.Width - 1 && y < map.Height - 1);
                switch (c.Object) {
                case moBase:
                case moBuilding:
                    EXPECT_GE(c.ObjectTeam, 0);
                    EXPECT_LT(c.ObjectTeam, teams);
                    spaced.push_back({x, y});
                    ownBases += c.Object == moBase && c.ObjectTeam == 0;
                    if (c.Object == moBuilding) {
                        EXPECT_EQ(c.HitPoints, 50);
                        EXPECT_EQ(c.MaxHitPoints, 50);
                        EXPECT_LT(c.GrateHeight, 0.0);
                    }
                    break;
                case moCrate:
                    EXPECT_GE(c.HitPoints, 0);
                    EXPECT_LT(c.HitPoints, 40);
                    EXPECT_GE(c.CrateTilt, -30);
                    EXPECT_LT(c.CrateTilt, 30);
                    break;
                default:
                    break;
                }
            }
        EXPECT_GE(ownBases, 1);
        EXPECT_GE(counts[moBase], 1);
        EXPECT_LE(counts[moBase], 6);
        EXPECT_LE(counts[moBuilding], 5);
        EXPECT_LE(counts[moBarrel], 16);
        EXPECT_LE(counts[moMine], 5);
        EXPECT_LE(counts[moCrate], 16);
        // Each base and building after the first kept its four sides clear,
        // so no two of them touch.
        for (size_t i = 0; i < spaced.size(); ++i)
            for (size_t j = i + 1; j < spaced.size(); ++j)
                EXPECT_NE(std::abs(spaced[i].first - spaced[j].first) + std::abs(spaced[i].second - spaced[j].second),
                          1);

        int32_t buildings = 0;
        for (const int32_t n : map.BuildingCounts)
            buildings += n;
        EXPECT_EQ(map.BuildingCounts.size(), static_cast<size_t>(teams));
        EXPECT_EQ(buildings, counts[moBuilding]);

        const TGra& game = world.Game();
        EXPECT_GE(game.Tanks.Count(), 1);
        EXPECT_LE(game.Tanks.Count(), 5);
        EXPECT_LE(game.Items.Count(), 6);
        EXPECT_EQ(game.Projectiles.Count(), 0);
        std::set<std::pair<int32_t, int32_t>> tankCells;
        for (int32_t i = 0; i < game.Tanks.Count(); ++i) {
            const TCzolg* tank = game.Tanks[i];
            EXPECT_EQ(map.GetKind(tank->CellX(), tank->CellY()), ckFloor);
            EXPECT_TRUE(tankCells.insert({tank->CellX(), tank->CellY()}).second) << "two gunners on one cell";
        }
    }
}

TEST(MapGenerationTest, TheSameSeedGivesTheSameStage)
{
    TWorldFixture world({"."});
    GenerateStage(world, 4242, 3, false);
    const Tmapa first = world.Map();
    const uint32_t after = RandSeed;
    GenerateStage(world, 4242, 3, false);
    const Tmapa& second = world.Map();
    EXPECT_EQ(RandSeed, after);
    ASSERT_EQ(first.Width, second.Width);
    ASSERT_EQ(first.Height, second.Height);
    for (int32_t y = 0; y < first.Height; ++y)
        for (int32_t x = 0; x < first.Width; ++x) {
            const TMapCell& a = first.Cell(x, y);
            const TMapCell& b = second.Cell(x, y);
            EXPECT_EQ(a.Kind, b.Kind);
            EXPECT_EQ(a.Object, b.Object);
            if (a.Kind == ckWall) { // floors keep the wall heights of the stage before
                EXPECT_EQ(a.HitPoints, b.HitPoints);
            }
            EXPECT_EQ(a.Colour[0], b.Colour[0]);
        }
}

TEST(MapGenerationTest, BossStageHasARedAbyssAndTheOldStageIsCleared)
{
    TWorldFixture world({"....", "...."});
    TGra& game = world.Game();
    game.Particles.Add(std::make_unique<TParticle>(&world.Map(), 1, 1, 0, 0, 0, 0, 0.5, pkSmoke, 1.0, 0.5));
    TPrzedmiot* stale = SpawnItem(1, 1, ikMoney, &world.Map(), true, false);
    ASSERT_NE(stale, nullptr);
    stale->State = 1; // new items lie untaken

    GenerateStage(world, 99, 2, true);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[0], 0.2f);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[1], 0.0f);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[2], 0.0f);
    EXPECT_EQ(game.Particles.Count(), 0);
    for (int32_t i = 0; i < game.Items.Count(); ++i)
        EXPECT_EQ(game.Items[i]->State, 0) << "only items of the new stage";
}
