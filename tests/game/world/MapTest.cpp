// Cell queries of the map: passability, ground height, the outside answers,
// free cells, incoming shots, preparation and the building count.
#include "Item.h"
#include "Map.h"
#include "Projectile.h"
#include "Tank.h"
#include "game/GeneratorSeeds.h"
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Flag sets of the callers: flying, checkOccupied, minesPass, obstaclesBlock.
struct TFlags {
    // Each field is handed to the map argument of the same name. The tests build the combinations
    // in use below and, in one case, all sixteen.
    bool Flying, CheckOccupied, MinesPass, ObstaclesBlock;
};
constexpr TFlags kTankMoving{false, true, true, true};
constexpr TFlags kFlyerMoving{true, true, true, true};
constexpr TFlags kSideStep{false, true, false, true};
// With every flag off, only the terrain and the objects that stop everything count: the table
// below lets this set through a crate and an occupied cell, but not over a mine.
constexpr TFlags kPathWave{false, false, false, false};
constexpr TFlags kFlyerPathWave{true, false, false, false};
// A shot is a flyer that obstacles stop, so it passes mines, pits and occupied cells but not
// crates.
constexpr TFlags kProjectile{true, false, false, true};
// The order here is the column order of Expected in the table below; change one and the other must
// follow.
constexpr TFlags kAllFlags[] = {kTankMoving, kFlyerMoving, kSideStep, kPathWave, kFlyerPathWave, kProjectile};

bool Passable(const Tmapa& map, int32_t x, int32_t y, const TFlags& f)
{
    return map.IsPassable(x, y, f.Flying, f.CheckOccupied, f.MinesPass, f.ObstaclesBlock);
}

// Puts a shot into the game's list and returns a plain pointer, which is of no use once the list
// is cleared. Headings are in degrees, with 0 flying north and 90 east; the owner may be null.
TPocisk* Shot(TWorldFixture& world, double x, double y, double heading, TCzolg* owner)
{
    return world.Game().Projectiles.Add(
        std::make_unique<TPocisk>(&world.Map(), x, y, heading, 0.15, 20, 0, 0.1, prBall, false, owner));
}

} // namespace

TEST(MapPassabilityTest, EachCellKindAndObjectUnderEveryCallersFlags)
{
    // x:          0123456789ABCDE
    TWorldFixture world({".#_= mcbo0....."});
    Tmapa& map = world.Map();
    // Columns 10 to 14 are drawn as plain floor and altered by hand from here on, since these
    // states are set directly in the cell fields.
    map.Cell(10, 0).Occupied = 1;
    map.Cell(11, 0).Kind = ckVoid;
    map.Cell(11, 0).GrateHeight = 0.0; // a walkable grating over the abyss
    // Only a grating at height 0 carries a tank: one at an arch's height or
    // a sagging one does not.
    map.Cell(12, 0).Kind = ckVoid;
    map.Cell(12, 0).GrateHeight = 1.0;
    map.Cell(13, 0).Kind = ckGrate;
    map.Cell(13, 0).GrateHeight = 0.8;
    map.Cell(14, 0).Kind = ckGrate;
    map.Cell(14, 0).GrateHeight = -0.5;

    struct TCase {
        const char* Cell;
        int32_t X;
        // tank moving, flyer moving, side step, path wave, flyer's path wave, projectile
        bool Expected[6];
    };
    // Crate and barrel differ: a crate stops only the callers with ObstaclesBlock set, flyers
    // among them, while a barrel stops even the path waves. A mine lets flyers through whatever
    // MinesPass says, and stops a ground mover only when that flag is off.
    const TCase cases[] = {
        {"floor", 0, {true, true, true, true, true, true}},
        {"wall", 1, {false, false, false, false, false, false}},
        {"collapsed grating", 2, {false, true, false, false, true, true}},
        {"intact grating", 3, {true, true, true, true, true, true}},
        {"abyss", 4, {false, true, false, false, true, true}},
        {"mine", 5, {true, true, false, false, true, true}},
        {"crate", 6, {false, false, false, true, true, false}},
        {"base", 7, {true, true, true, true, true, true}},
        {"barrel", 8, {false, false, false, false, false, false}},
        {"building", 9, {false, false, false, false, false, false}},
        {"occupied floor", 10, {false, false, false, true, true, true}},
        {"grating over the abyss", 11, {true, true, true, true, true, true}},
        {"raised grating over the abyss", 12, {false, true, false, false, true, true}},
        {"raised grating over a pit", 13, {false, true, false, false, true, true}},
        {"sagging grating", 14, {false, true, false, false, true, true}},
    };
    for (const TCase& c : cases)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Passable(map, c.X, 0, kAllFlags[i]), c.Expected[i]) << c.Cell << ", flag set " << i;
}

TEST(MapPassabilityTest, WallsAndOutsideNeverPassBasesAlwaysDo)
{
    // The map is three cells wide and one high, so x = -1, x = 3 and y = 1 are the nearest cells
    // outside it.
    TWorldFixture world({"#b."});
    // Each bit drives one flag, so 0 to 15 covers every combination; bits = 5, for example, is a
    // flyer with MinesPass set and the other two off.
    for (int bits = 0; bits < 16; ++bits) {
        const TFlags f{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        EXPECT_FALSE(Passable(world.Map(), 0, 0, f)) << bits;
        EXPECT_TRUE(Passable(world.Map(), 1, 0, f)) << bits;
        EXPECT_FALSE(Passable(world.Map(), -1, 0, f)) << bits;
        EXPECT_FALSE(Passable(world.Map(), 3, 0, f)) << bits;
        EXPECT_FALSE(Passable(world.Map(), 1, 1, f)) << bits;
    }
}

TEST(MapQueryTest, GroundHeightOfEveryKind)
{
    TWorldFixture world({"=_#. ."});
    Tmapa& map = world.Map();
    map.Cell(2, 0).WallHeight = 1.3;
    // The kind becomes void but the grate height is 0, so the answer has to come from the grating
    // and not from the abyss at -5.
    map.Cell(5, 0).Kind = ckVoid;
    map.Cell(5, 0).GrateHeight = 0.0;

    EXPECT_DOUBLE_EQ(map.GroundHeight(0, 0), 0.0);  // intact grating
    EXPECT_DOUBLE_EQ(map.GroundHeight(1, 0), -0.8); // collapsed: the pit's bottom
    EXPECT_DOUBLE_EQ(map.GroundHeight(2, 0), 1.3);
    EXPECT_DOUBLE_EQ(map.GroundHeight(3, 0), 0.0);
    EXPECT_DOUBLE_EQ(map.GroundHeight(4, 0), -5.0); // the abyss
    EXPECT_DOUBLE_EQ(map.GroundHeight(5, 0), 0.0);  // grating over the abyss
    // Outside the map the height is that of the abyss, even though GetKind answers floor there.
    EXPECT_DOUBLE_EQ(map.GroundHeight(-1, 0), -5.0);
    EXPECT_DOUBLE_EQ(map.GroundHeight(0, 1), -5.0);

    map.Cell(0, 0).GrateHeight = -0.5; // a sagging grating
    EXPECT_DOUBLE_EQ(map.GroundHeight(0, 0), -0.5);
    // A grating above level carries nothing, so the answer drops to the pit's bottom at -0.8 and
    // not to the height of the grating.
    map.Cell(0, 0).GrateHeight = 0.5; // not a grating one stands on
    EXPECT_DOUBLE_EQ(map.GroundHeight(0, 0), -0.8);
}

TEST(MapQueryTest, CellsOutsideAnswerFixedValues)
{
    TWorldFixture world({"#0"});
    Tmapa& map = world.Map();
    // The map is two cells by one, and these four positions lie one step beyond each of its edges.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        EXPECT_EQ(map.GetKind(x, y), ckFloor);
        EXPECT_EQ(map.GetBurning(x, y), -1);
        EXPECT_DOUBLE_EQ(map.GetWallHeight(x, y), -1.0);
        EXPECT_EQ(map.GetHitPoints(x, y), -1);
        EXPECT_DOUBLE_EQ(map.GetGrateHeight(x, y), -1.0);
        EXPECT_DOUBLE_EQ(map.GetTracksX(x, y), -1.0);
        EXPECT_DOUBLE_EQ(map.GetTracksY(x, y), -1.0);
        EXPECT_EQ(map.GetOccupied(x, y), 0);
        EXPECT_EQ(map.GetObject(x, y), moNone);
        EXPECT_EQ(map.GetObjectTeam(x, y), -1);
        EXPECT_FALSE(map.GetPillarBelow(x, y));
        EXPECT_FALSE(map.GetDeepWall(x, y));
        map.SetObject(x, y, moBarrel, 1); // ignored
    }
    // The writes outside must leave the real cells alone. Had (2, 0) been clamped to the nearest
    // cell, the building at (1, 0) would now be a barrel of team 1.
    EXPECT_EQ(map.GetKind(0, 0), ckWall);
    EXPECT_EQ(map.GetObject(1, 0), moBuilding);
    EXPECT_EQ(map.GetObjectTeam(1, 0), 0);
    // Inside the map the same call replaces both the object and its team.
    map.SetObject(1, 0, moBase, 1);
    EXPECT_EQ(map.GetObject(1, 0), moBase);
    EXPECT_EQ(map.GetObjectTeam(1, 0), 1);
}

TEST(MapQueryTest, ResizeKeepsCellsAndNeverOutgrowsThePathGrid)
{
    TWorldFixture world({"#.", ".#"});
    Tmapa& map = world.Map();
    // The arguments are width, then height: the map grows from 2 by 2 to three columns and four
    // rows, and Rows is indexed by y first.
    map.Resize(3, 4);
    EXPECT_EQ(map.GetKind(0, 0), ckWall);
    EXPECT_EQ(map.GetKind(1, 1), ckWall);
    EXPECT_EQ(map.Cell(2, 3).Kind, ckVoid); // new cells start zeroed
    ASSERT_EQ(map.Rows.size(), 4u);
    EXPECT_EQ(map.Rows[3].size(), 3u);
    // Both limits in one call: a width of 80 ends at kMaxMapSize and a negative height ends at 0.
    map.Resize(80, -2);
    EXPECT_EQ(map.Width, kMaxMapSize);
    EXPECT_EQ(map.Height, 0);
}

// Nearly every inner cell is ruled out for a different reason: barrel, crate, wall, mine, grating,
// occupied mark, tank, base, item and abyss. Only (3, 2) and (2, 3) remain.
TEST(FindFreeCellTest, ReturnsOnlyFreeInnerFloors)
{
    TWorldFixture world({
        "......",
        ".oc#m.",
        ".=....",
        ".b.. .",
        "......",
    });
    Tmapa& map = world.Map();
    map.Cell(2, 2).Occupied = 1;
    Unattended(ReadyTank(4, 2, 1)); // a living tank without its cell marked
    // Without this item (3, 3) would be a third free cell, so the test stops here if it could not
    // be placed.
    ASSERT_NE(SpawnItem(3, 3, ikMoney, &map, true, false), nullptr);
    // The border is all floor but never chosen; inside only two cells are
    // free, and now and then 30 tries miss both.
    std::set<std::pair<int32_t, int32_t>> found;
    // The cell is picked at random, so many calls are needed before both free cells can be
    // expected to turn up.
    for (int i = 0; i < 200; ++i) {
        int32_t x = 0, y = 0;
        map.FindFreeCell(x, y);
        found.insert({x, y});
    }
    // A search that gives up answers (-1, -1). Erasing it does no harm when no search failed.
    found.erase({-1, -1});
    EXPECT_EQ(found, (std::set<std::pair<int32_t, int32_t>>{{3, 2}, {2, 3}}));
}

TEST(FindFreeCellTest, GivesUpAfterOneTryPerCell)
{
    // All four inner cells are walls, so no try can succeed. The number of tries still comes from
    // the whole map, 4 * 4 = 16, border included.
    TWorldFixture world({"....", ".##.", ".##.", "...."});
    int32_t x = 0, y = 0;
    const uint32_t seed = RandSeed;
    world.Map().FindFreeCell(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // Two draws per try, 16 tries: the generator moved 32 steps.
    EXPECT_EQ(RandSeed, SeedAfter(seed, 32));
}

// An inner cell needs at least three columns and three rows. The maps here are 2 by 2, 6 by 1 and
// empty, and the search must give up before touching the generator.
TEST(FindFreeCellTest, MapWithoutInnerCellsDrawsNothing)
{
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{"..", ".."}, std::vector<std::string>{"......"}, std::vector<std::string>{}}) {
        TWorldFixture world(rows);
        // Taken after the fixture is built, so that numbers drawn while building the map do not
        // count.
        const uint32_t seed = RandSeed;
        int32_t x = 0, y = 0;
        world.Map().FindFreeCell(x, y);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        EXPECT_EQ(RandSeed, seed);
    }
}

// The answer names the side the shot comes from: 0 east, 1 south, 2 west, 3 north, and -1 for no
// threat.
TEST(ThreatDirectionTest, ShotsComingAlongEachAxis)
{
    TWorldFixture world({
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
    });
    struct TCase {
        const char* Name;
        double X, Y, Heading;
        int32_t Expected;
    };
    // The cell asked about is (4, 2), covering x from 4 up to 5 and y from 2 up to 3. A position
    // on an edge belongs to the cell that starts there, so y = 2.0 is in the row and y = 3.0 is
    // already in the next one.
    const TCase cases[] = {
        {"from the west, flying east", 1.5, 2.5, 90, 2},
        {"from the east, flying west", 7.5, 2.5, 270, 0},
        {"from the north, flying south", 4.5, 0.5, 180, 3},
        {"from the south, flying north", 4.5, 4.5, 0, 1},
        {"heading rounded to the axis", 1.5, 2.5, 89.6, 2},
        {"flying away", 7.5, 2.5, 90, -1},
        {"in another row", 1.5, 1.5, 90, -1},
        {"between the axes", 1.5, 2.5, 45, -1},
        // On the cell's own edge the shot is still coming; past it, it is not.
        {"flying east, on the cell's west edge", 4.0, 2.5, 90, 2},
        {"flying east, past the cell's west edge", 4.25, 2.5, 90, -1},
        {"flying west, on the cell's west edge", 4.0, 2.5, 270, 0},
        {"flying south, on the cell's north edge", 4.5, 2.0, 180, 3},
        {"flying north, on the cell's north edge", 4.5, 2.0, 0, 1},
        // Anywhere in the cell's column or row.
        {"flying south down the column's west edge", 4.0, 0.5, 180, 3},
        {"flying north up the column's east side", 4.99, 4.5, 0, 1},
        {"flying east along the row's north edge", 1.5, 2.0, 90, 2},
        {"flying east along the next row's edge", 1.5, 3.0, 90, -1},
    };
    for (const TCase& c : cases) {
        // Owner and asking tank are both null here and the shot must still count: two nulls do not
        // make it the tank's own shot.
        Shot(world, c.X, c.Y, c.Heading, nullptr);
        EXPECT_EQ(world.Map().ThreatDirection(4, 2, nullptr), c.Expected) << c.Name;
        // Each case must see its own shot alone, as one left over could answer for the next.
        world.Game().Projectiles.Clear();
    }
}

TEST(ThreatDirectionTest, WallsAndOtherTanksBlockTheOwnerDoesNot)
{
    TWorldFixture world({
        ".........",
        "...#.....",
        ".........",
    });
    Tmapa& map = world.Map();
    TCzolg* owner = Unattended(ReadyTank(1, 2, 1));
    // The shot starts inside this marked cell, so the mark of its owner must not stop it.
    map.Cell(1, 2).Occupied = 1;
    TCzolg* asking = Unattended(ReadyTank(6, 2, 0));

    Shot(world, 1.5, 2.5, 90, owner); // leaves its owner's cell
    EXPECT_EQ(map.ThreatDirection(6, 2, asking), 2);
    EXPECT_EQ(map.ThreatDirection(6, 2, owner), -1) << "a tank ignores its own shots";

    Unattended(ReadyTank(4, 2, 1));
    // The cell is marked by hand, as with the owner above, because making the tank does not do it.
    map.Cell(4, 2).Occupied = 1;
    EXPECT_EQ(map.ThreatDirection(6, 2, asking), -1) << "another tank stands in the way";

    world.Game().Projectiles.Clear();
    Shot(world, 1.5, 1.5, 90, owner);
    EXPECT_EQ(map.ThreatDirection(6, 1, asking), -1) << "a wall stands in the way";
    // The blocked shot stays in the list ahead of this one, so the search has to go on past a shot
    // that cannot arrive.
    Shot(world, 5.5, 0.5, 180, nullptr);
    EXPECT_EQ(map.ThreatDirection(5, 1, asking), 3) << "a later shot still counts";
}

TEST(PrepareTest, PillarsUnderInnerWallsDeepWallsAtBorderAndAbyss)
{
    TWorldFixture world({
        "#####    ",
        "#.#.#  # ",
        "#...## # ",
        "#=#.#  # ",
        "#####    ",
    });
    // The test makes no call to prepare the map; the flags read below are those left by building
    // the fixture.
    const Tmapa& map = world.Map();
    struct TCase {
        const char* Name;
        int32_t X, Y;
        bool Pillar, Deep;
    };
    // A grating beside the inner wall at (2, 3) is enough to deny it a pillar, while (2, 1), with
    // floor on its three inner sides, gets one. Walls that touch both another wall and the abyss
    // are deep instead.
    const TCase cases[] = {
        {"inner wall among floors", 2, 1, true, false},
        {"border wall", 0, 2, false, true},
        {"corner", 0, 0, false, true},
        {"inner wall next to a grating", 2, 3, false, false},
        {"wall next to the abyss", 5, 2, false, true},
        {"end of a wall column in the abyss", 7, 1, false, true},
        {"middle of a wall column in the abyss", 7, 2, false, true},
        {"border wall beside the abyss", 4, 0, false, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(map.GetPillarBelow(c.X, c.Y), c.Pillar) << c.Name;
        EXPECT_EQ(map.GetDeepWall(c.X, c.Y), c.Deep) << c.Name;
    }
}

// Unlike the wall column in the abyss above, no other wall touches either of these, and they get a
// pillar instead of being deep.
TEST(PrepareTest, AWallWithOnlyAbyssAndBorderAroundStandsOnAPillar)
{
    TWorldFixture world({
        "#   ",
        "  # ",
        "    ",
    });
    EXPECT_TRUE(world.Map().GetPillarBelow(2, 1));
    EXPECT_FALSE(world.Map().GetDeepWall(2, 1));
    EXPECT_TRUE(world.Map().GetPillarBelow(0, 0)) << "corner wall in the abyss";
}

TEST(PrepareTest, CratesAreTiltedWithinThirtyDegrees)
{
    TWorldFixture world({std::string(40, 'c'), std::string(40, 'c')});
    std::set<int32_t> tilts;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const int32_t tilt = world.Map().Cell(x, y).CrateTilt;
            EXPECT_GE(tilt, -30);
            EXPECT_LE(tilt, 29);
            tilts.insert(tilt);
        }
    // The range holds 60 whole degrees. Eighty even draws would give about 44 different ones, so
    // more than 20 shows a real spread without failing by chance.
    EXPECT_GT(tilts.size(), 20u);
}

TEST(CountBuildingsTest, CountsPerTeamAndIgnoresUnknownTeams)
{
    TWorldFixture world({"0110.", "....."}, 3);
    Tmapa& map = world.Map();
    // Building the fixture has already counted. Team 2 has no buildings but keeps its entry of 0.
    EXPECT_EQ(map.BuildingCounts, (std::vector<int32_t>{2, 2, 0}));

    // With three teams the valid numbers are 0 to 2, so 3 is the first one past the end of the
    // counts and -1 lies before their start.
    map.SetObject(4, 0, moBuilding, 3);  // a team the stage does not have
    map.SetObject(4, 1, moBuilding, -1);
    map.CountBuildings();
    // Still two and two: a recount starts from zero instead of adding to the old counts, and the
    // two stray buildings go nowhere.
    EXPECT_EQ(map.BuildingCounts, (std::vector<int32_t>{2, 2, 0}));

    // With no teams the counts shrink to nothing, though the buildings still stand on the map.
    world.Game().Stage->TeamCount = 0;
    map.CountBuildings();
    EXPECT_TRUE(map.BuildingCounts.empty());
}
