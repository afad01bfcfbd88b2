// Random stages over a few hundred seeds: their shape, their border, one
// connected floor, and objects placed where they may stand.
#include "Item.h"
#include "Map.h"
#include "Particle.h"
#include "Tank.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Generates stages from fixed seeds and checks what every stage must satisfy, whatever the draws
// were. GenerateStage sets up the stage settings and the global RandSeed and then calls Generate
// on the fixture's map, so each call replaces the stage before it in the same world. Three tests
// scan the resulting cells over kSeeds stages, with ReachableFloors and WallSides working out the
// connected floor and the neighbours of an arch. The other tests compare two runs of one seed,
// look for leftovers of an old stage, measure how common hard inner walls are, and compare
// Snapshot's text of two stages with stored lines.
constexpr int kSeeds = 250;

// A stage as the running game asks for one: teams and boss flag set first.
void GenerateStage(TWorldFixture& world, uint32_t seed, int32_t teams, bool boss)
{
    // What Generate makes depends on these settings: the team count fixes the length of
    // BuildingCounts, and the boss flag decides the abyss colour. They have to be in place before
    // the call, with one colour entry for each team.
    world.Game().Stage->TeamCount = teams;
    world.Game().Stage->Boss = boss;
    world.Game().Stage->TeamColours.resize(static_cast<size_t>(teams));
    // Set last, directly before Generate, so that no other random draw can come between the seed
    // and the stage.
    RandSeed = seed;
    world.Map().Generate();
}

// Breadth-first search over the four sides of a cell, counting the start cell and every floor that
// can be reached from it. Walls and gratings both stop the search. The start is counted without a
// look at its kind, so the caller must pass a floor.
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
            // The insert both marks the cell and tells whether it is new. Marking a cell when it
            // is queued, not when it is taken out, keeps it from entering the queue twice when two
            // neighbours reach it.
            if (map.Inside(nx, ny) && map.Cell(nx, ny).Kind == ckFloor && seen.insert({nx, ny}).second)
                open.push({nx, ny});
        }
    }
    return static_cast<int32_t>(seen.size());
}

// A wall beside a cell: its height and the heading toward it.
struct TWallSide {
    // Arches are compared with this value exactly, so it is kept as GetWallHeight returns it,
    // without rounding.
    double Height;
    // In degrees, clockwise from north: 0 north, 90 east, 180 south, 270 west. South is the
    // direction of growing y.
    int32_t Angle;
};

// The walls beside (x, y) in the order east, west, south, north.
std::vector<TWallSide> WallSides(const Tmapa& map, int32_t x, int32_t y)
{
    // Each row holds dx, dy and the heading. The order of the rows is part of the result: the arch
    // test takes the first entry when two walls are equally high.
    static constexpr int32_t kSides[4][3] = {{1, 0, 90}, {-1, 0, 270}, {0, 1, 180}, {0, -1, 0}};
    std::vector<TWallSide> walls;
    for (const auto& s : kSides)
        if (map.GetKind(x + s[0], y + s[1]) == ckWall)
            walls.push_back({map.GetWallHeight(x + s[0], y + s[1]), s[2]});
    return walls;
}

} // namespace

TEST(MapGenerationTest, SizeBorderAndOneConnectedFloor)
{
    TWorldFixture world({"."});
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        // A failure names the loop index, not the value given to RandSeed. Here index 3 stands for
        // 3 * 7919 = 23757, which is the seed needed to make that stage again.
        SCOPED_TRACE(seed);
        // The team count runs through 3, 4, 2 as the seed counts 1, 2, 3, so all sizes from two to
        // four teams take part.
        GenerateStage(world, seed * 7919u, 2 + seed % 3, false);
        const Tmapa& map = world.Map();

        EXPECT_EQ(map.Width % 2, 1);
        EXPECT_EQ(map.Height % 2, 1);
        EXPECT_GE(map.Width, 9);
        EXPECT_LE(map.Width, 23);
        EXPECT_GE(map.Height, 9);
        EXPECT_LE(map.Height, 23);
        // The two smallest sides cannot meet: 9 by 9 gives only 18, and a side of 9 needs at least
        // 17 on the other.
        EXPECT_GE(map.Width + map.Height, 26);
        // Assertions rather than expectations, because the scan below indexes the cells by Width
        // and Height and must not start if the rows disagree with them.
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
                // The counter goes up only for floors, since the kind is tested first. It is still
                // 0 at the first floor in reading order, and that cell becomes the start of the
                // search.
                if (c.Kind == ckFloor && floors++ == 0)
                    firstX = x, firstY = y;
            }
        // Without a floor the start would still be (-1, -1), and the search would count that cell
        // as reached.
        ASSERT_GT(floors, 0);
        // The search finds only the region around the first floor, so the two numbers agree only
        // when no floor lies cut off from it. A floor that could be reached only across a grating
        // would count as cut off.
        EXPECT_EQ(ReachableFloors(map, firstX, firstY), floors);
    }
}

TEST(MapGenerationTest, WallsGratingsAndArches)
{
    TWorldFixture world({"."});
    int32_t gratings = 0, burning = 0, arches = 0, levelArches = 0, slopingArches = 0;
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
                    // An ordinary wall has 50 hit points per unit of height, rounded: 0.6 gives 30
                    // and 1.5 gives 75. With the default rounding mode nearbyint takes halves to
                    // the even number, so a height of 1.25 gives 62.5 and then 62, where
                    // std::round would give 63.
                    const bool rectangle = c.HitPoints == static_cast<int32_t>(std::nearbyint(c.WallHeight * 50)) && c.HitPoints >= 30 &&
                                           c.HitPoints <= 75;
                    EXPECT_TRUE(c.HitPoints == 100 || c.HitPoints == 1000 || rectangle) << c.HitPoints;
                    // Hard walls have the blue value of the border wherever they stand, so the
                    // player can tell them from others.
                    if (c.HitPoints >= 1000) {
                        EXPECT_FLOAT_EQ(c.Colour[2], 0.23f);
                    }
                } else if (c.Kind == ckGrate) {
                    ++gratings;
                    burning += c.Burning;
                    EXPECT_EQ(c.GrateHeight, 0.0);
                } else if (c.GrateHeight >= 0.0) {
                    // A grating has a height of 0.0 and would pass this condition too, so its
                    // branch has to come first. A negative height means that the cell has no arch.
                    ++arches;
                    EXPECT_GE(c.GrateHeight, 0.8);
                    EXPECT_NE(c.Object, moBuilding);
                    // Between exactly two walls, at the lower one's height,
                    // pointing to the first of the highest in the order east,
                    // west, south, north.
                    const std::vector<TWallSide> walls = WallSides(map, x, y);
                    // Stops the test before walls[0] and walls[1] are read from a shorter list.
                    ASSERT_EQ(walls.size(), 2u) << x << "," << y;
                    // Exact comparison of doubles is right here, because std::min returns one of
                    // the two heights without any arithmetic on them.
                    EXPECT_EQ(c.GrateHeight, std::min(walls[0].Height, walls[1].Height)) << x << "," << y;
                    // With a wall of 0.9 to the east and one of 1.2 to the south, the arch hangs
                    // at 0.9 and points to 180. The comparison is strict, so two equal walls leave
                    // the heading of the first, such as 90 for east and west.
                    EXPECT_EQ(c.GrateAngle, walls[1].Height > walls[0].Height ? walls[1].Angle : walls[0].Angle)
                        << x << "," << y;
                    // The conditional yields one of the two counters itself, and the increment
                    // acts on that one.
                    ++(walls[0].Height == walls[1].Height ? levelArches : slopingArches);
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
            // The strict limit holds because these stages have no boss; a boss stage has a red
            // value of exactly 0.2.
            EXPECT_LT(channel, 0.2f);
        }
    }
    // The arch checks sit inside a branch and would pass unnoticed if no stage had an arch, so the
    // counters prove that they ran.
    EXPECT_GT(arches, 0);
    // Walls of equal height are common, so the order of the sides shows.
    EXPECT_GT(levelArches, 20);
    EXPECT_GT(slopingArches, 20);
    // Guards the division below and makes sure that there are enough gratings for the share to
    // mean something.
    ASSERT_GT(gratings, 100);
    const double share = static_cast<double>(burning) / gratings;
    // About a third of the gratings burn. The limits leave room for chance on both sides.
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
        // Indexed by the object kind, from moNone to moCrate. The two assertions in the loop keep
        // the index within the array.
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
                    // The pairs are compared after the scan by the sum of their x and y distances.
                    // A sum of 1 means a shared side; cells that meet only at a corner, such as
                    // (1, 1) and (2, 2), give 2 and are allowed.
                    spaced.push_back({x, y});
                    ownBases += c.Object == moBase && c.ObjectTeam == 0;
                    if (c.Object == moBuilding) {
                        EXPECT_EQ(c.HitPoints, 50);
                        EXPECT_EQ(c.MaxHitPoints, 50);
                        // Negative means no arch, so a building does not share its cell with one.
                        EXPECT_LT(c.GrateHeight, 0.0);
                    }
                    break;
                case moCrate:
                    // Zero is a valid start value for a crate, so its hit points run from 0 to 39.
                    EXPECT_GE(c.HitPoints, 0);
                    EXPECT_LT(c.HitPoints, 40);
                    EXPECT_GE(c.CrateTilt, -30);
                    EXPECT_LT(c.CrateTilt, 30);
                    break;
                default:
                    break;
                }
            }
        // Team 0 is the player's own, and a stage without its base would not do, however many
        // bases the other teams have.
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

        // The map keeps its own number of buildings per team beside the cells. The sum must match
        // the buildings found in the scan, and a team without buildings still has its entry.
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
            // The insert reports false for a cell that is already in the set, which is how a
            // second gunner on it is noticed.
            EXPECT_TRUE(tankCells.insert({tank->CellX(), tank->CellY()}).second) << "two gunners on one cell";
        }
    }
}

TEST(MapGenerationTest, TheSameSeedGivesTheSameStage)
{
    TWorldFixture world({"."});
    GenerateStage(world, 4242, 3, false);
    // A copy, because the second run writes its stage into the same map object.
    const Tmapa first = world.Map();
    const uint32_t after = RandSeed;
    // The first run started from the fixture's single cell and this one starts from a full stage,
    // so equal results also show that the old map has no influence on the compared values.
    GenerateStage(world, 4242, 3, false);
    const Tmapa& second = world.Map();
    EXPECT_EQ(RandSeed, after);
    // The loop takes its limits from the first map and reads the second with them, so the sizes
    // must agree before it starts.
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
    // The particle and the item are put in by hand to have something from the old stage that
    // generation must remove.
    game.Particles.Add(std::make_unique<TParticle>(&world.Map(), 1, 1, 0, 0, 0, 0, 0.5, pkSmoke, 1.0, 0.5));
    TPrzedmiot* stale = SpawnItem(1, 1, ikMoney, &world.Map(), true, false);
    ASSERT_NE(stale, nullptr);
    // Serves as a mark: an item found with State 1 after generation could only be this one.
    stale->State = 1; // new items lie untaken

    GenerateStage(world, 99, 2, true);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[0], 0.2f);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[1], 0.0f);
    EXPECT_FLOAT_EQ(world.Map().AbyssColour[2], 0.0f);
    EXPECT_EQ(game.Particles.Count(), 0);
    for (int32_t i = 0; i < game.Items.Count(); ++i)
        EXPECT_EQ(game.Items[i]->State, 0) << "only items of the new stage";
}

// Now and then a whole rectangle of walls is made indestructible, also
// inside the map, where no other rule gives walls 1000 hit points.
TEST(MapGenerationTest, SomeInnerWallsAreIndestructible)
{
    TWorldFixture world({"."});
    int32_t inner = 0, hard = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        GenerateStage(world, seed * 15485863u, 2, false);
        const Tmapa& map = world.Map();
        // Leaves out the outermost cells, which are all walls of 1000 hit points and would swamp
        // the count.
        for (int32_t y = 1; y < map.Height - 1; ++y)
            for (int32_t x = 1; x < map.Width - 1; ++x)
                if (map.Cell(x, y).Kind == ckWall) {
                    ++inner;
                    hard += map.Cell(x, y).HitPoints == 1000;
                }
    }
    // The last rectangle over a wall sets its hit points, and one rectangle
    // in six is hard.
    EXPECT_GT(hard, inner / 40);
    // Both limits use integer division. With 1000 inner walls, hard must lie between 26 and 332.
    EXPECT_LT(hard, inner / 3);
}

namespace {

// Written out here because the hashes are stored in the expected lines, while the values of
// std::hash may differ between standard libraries. The multiplication wraps around at 32 bits,
// which is well defined for unsigned numbers.
uint32_t Fnv1a(const std::string& text)
{
    uint32_t hash = 2166136261u;
    // Read as unsigned char, so that a character above 127 would not be sign-extended into the
    // upper bits of the hash.
    for (const unsigned char ch : text)
        hash = (hash ^ ch) * 16777619u;
    return hash;
}

// One line per row: the cells ('X' a wall of 1000 hit points, '#' another
// wall, '=' a grating, 'a' a floor under an arch, '.' a floor, and objects
// over the floor: 'b' base, 'B' building, 'o' barrel, 'm' mine, 'c' crate),
// then a hash of the row's heights, angles, hit points, teams, fires, tilts
// and colours; then one line with the gunners, the items and the abyss.
std::vector<std::string> Snapshot(const TGra& game)
{
    const Tmapa& map = *game.Map;
    std::vector<std::string> lines;
    for (int32_t y = 0; y < map.Height; ++y) {
        std::string cells;
        std::string values;
        char buffer[160];
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& c = map.Cell(x, y);
            char ch = '?';
            switch (c.Kind) {
            case ckWall: ch = c.HitPoints >= 1000 ? 'X' : '#'; break;
            case ckGrate: ch = '='; break;
            case ckFloor: ch = c.GrateHeight >= 0.0 ? 'a' : '.'; break;
            default: break;
            }
            // Runs after the choice by kind and overrides it. A barrel under an arch therefore
            // shows as 'o', and the arch is seen only in the hash through its height and angle.
            switch (c.Object) {
            case moBase: ch = 'b'; break;
            case moBuilding: ch = 'B'; break;
            case moBarrel: ch = 'o'; break;
            case moMine: ch = 'm'; break;
            case moCrate: ch = 'c'; break;
            default: break;
            }
            cells += ch;
            // Values without a meaning for the cell are written as 0: the wall height of a cell
            // that is no wall may come from an earlier stage, and the same care is taken with the
            // angle without a grate and the tilt without a crate. Four decimals keep tiny
            // differences in the floating-point numbers out of the hash.
            std::snprintf(buffer, sizeof buffer, "%.4f %.4f %d %d %d %d %d %.4f %.4f %.4f|",
                          c.Kind == ckWall ? c.WallHeight : 0.0, c.GrateHeight,
                          c.GrateHeight >= 0.0 ? c.GrateAngle : 0, c.HitPoints, c.ObjectTeam, c.Burning,
                          c.Object == moCrate ? c.CrateTilt : 0, c.Colour[0], c.Colour[1], c.Colour[2]);
            values += buffer;
        }
        // Always eight digits, with leading zeros. When a row differs in its hash but not in its
        // letters, the change lies in the values and not in the layout.
        std::snprintf(buffer, sizeof buffer, " %08x", Fnv1a(values));
        lines.push_back(cells + buffer);
    }
    // Gunners and items are written as x,y:number in list order, so "6,1:3" is a gunner on cell
    // (6, 1) with weapon 3. The same objects created in another order give another line.
    std::string objects = "gunners";
    for (int32_t i = 0; i < game.Tanks.Count(); ++i)
        objects += " " + std::to_string(game.Tanks[i]->CellX()) + "," + std::to_string(game.Tanks[i]->CellY()) +
                   ":" + std::to_string(game.Tanks[i]->Weapon);
    objects += " items";
    for (int32_t i = 0; i < game.Items.Count(); ++i)
        objects += " " + std::to_string(game.Items[i]->CellX()) + "," + std::to_string(game.Items[i]->CellY()) +
                   ":" + std::to_string(game.Items[i]->Kind);
    char abyss[64];
    std::snprintf(abyss, sizeof abyss, " abyss %.4f %.4f %.4f", map.AbyssColour[0], map.AbyssColour[1],
                  map.AbyssColour[2]);
    lines.push_back(objects + abyss);
    return lines;
}

} // namespace

// Two whole stages pinned cell by cell: every draw of the generator and the
// order in which it is made decide them.
TEST(MapGenerationTest, TwoSeedsGiveTheirOwnStagesExactly)
{
    struct Case {
        uint32_t Seed;
        int32_t Teams;
        bool Boss;
        std::vector<std::string> Expected;
    };
    // One case without a boss and one with, whose abyss line ends in the fixed red. A change that
    // adds, drops or reorders a draw in the generator shows up here, and the stored lines then
    // have to be taken anew.
    const Case cases[] = {
        {7,
         3,
         false,
         {
             "XXXXXXXXXXX 7010cef3",
             "X..o.o.booX 7b1fc6a7",
             "X##.#=#.#.X 1c4d338f",
             "Xc#...b..cX 7a2b0088",
             "X.#=#o#a##X 4df3ceed",
             "Xm....Xca.X c0cce915",
             "XXX=XcX.#oX a72ddc92",
             "XBX...X.o.X 7ab5f876",
             "X.XXXoX.#XX 27a513c9",
             "X...=..b..X 378c4ea5",
             "X.X=X.X=XcX b7c72194",
             "XB..abc..BX 33e558dd",
             "X.#B#.#cX.X e6415e3f",
             "X...#Bc.XcX 4526b695",
             "X.#.#=####X 5fc08e0e",
             "X.=..o.c..X 4287f6ba",
             "X######=#.X d71b290f",
             "Xc#ccb#c.bX 2feeefb2",
             "X.#m###.#oX 93c7342f",
             "X..o.a..#oX d36c8aac",
             "XXXXXXXXXXX 6f8a055d",
             "gunners 6,1:3 6,15:2 1,1:1 2,5:1 items 7,8:11 7,13:11 5,9:5 7,11:3 abyss 0.1610 0.0836 0.1192",
         }},
        {2024,
         2,
         true,
         {
             "XXXXXXXXXXXXXXXXX 1e10188c",
             "XB....a...b.B.boX 6b163448",
             "X.#=#o#=#.###.##X d0a14694",
             "Xb#o..co#o..#aaoX 01538ff5",
             "X.#.#o#.###o###.X 02fcb86a",
             "X..B#.#b#.#mo.#.X 8c2be6b7",
             "X##=#.X=#.#.#.##X f2851fd8",
             "X...oBob=.#.#.a.X a051ed18",
             "Xm#a#.#.#b###=#.X 3c4308fa",
             "X...=.#B#o....#.X fda69da8",
             "X=#.#.###aX.XaXmX 98352280",
             "Xa.....oo...X.XoX ebdfe6b1",
             "XXXXXXXXXXXXXXXXX f40afc7c",
             "gunners 1,5:1 9,5:0 11,9:2 1,11:0 4,11:3 items 13,10:2 5,8:11 5,5:4 abyss 0.2000 0.0000 0.0000",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seed);
        // A new world for each case, so that the second stage does not depend on the first.
        TWorldFixture world({"."});
        GenerateStage(world, c.Seed, c.Teams, c.Boss);
        EXPECT_EQ(Snapshot(world.Game()), c.Expected);
    }
}
