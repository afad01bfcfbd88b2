// Path searches and line tests of the computer-driven tanks on small maps.
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include "Tank.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kOpenFloor = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".........", ".........", ".........",
};

// The cell reached by walking the tank's grid downhill from its own cell,
// the way a tank follows it.
std::pair<int32_t, int32_t> EndOfPath(const TCzolg& tank, const Tmapa& map)
{
    int32_t x = tank.CellX();
    int32_t y = tank.CellY();
    for (int32_t steps = 0; steps < kPathGridSize * kPathGridSize; ++steps) {
        const int32_t v = tank.PathGrid[y][x];
        if (x + 1 < map.Width && tank.PathGrid[y][x + 1] < v)
            ++x;
        else if (y + 1 < map.Height && tank.PathGrid[y + 1][x] < v)
            ++y;
        else if (x > 0 && tank.PathGrid[y][x - 1] < v)
            --x;
        else if (y > 0 && tank.PathGrid[y - 1][x] < v)
            --y;
        else
            break;
    }
    return {x, y};
}

struct TSweepCase {
    int32_t StartX, StartY, GoalX, GoalY;
    int32_t Length;
};

class SweepOrder : public testing::TestWithParam<TSweepCase> {};

// The start is found in the sweep that labels it only when it lies after its
// labelling neighbour in row order; the lengths tanks compare depend on that.
TEST_P(SweepOrder, LengthDependsOnWhereTheStartLiesInTheSweep)
{
    const TSweepCase c = GetParam();
    TWorldFixture world(kOpenFloor);
    TCzolg* tank = LevelZeroTank(c.StartX, c.StartY, 0);
    EXPECT_EQ(tank->FindPath(c.GoalX, c.GoalY, false, false), c.Length);
    EXPECT_FALSE(tank->HasPath);
}

INSTANTIATE_TEST_SUITE_P(OpenFloor, SweepOrder,
                         testing::Values(TSweepCase{2, 5, 4, 5, 3}, TSweepCase{4, 5, 2, 5, 2},
                                         TSweepCase{4, 7, 4, 5, 2}, TSweepCase{4, 3, 4, 5, 3},
                                         TSweepCase{4, 5, 4, 5, 1}));

// The sweeps as they are described: whole passes over the map in row order,
// one per wave step, stopping at the start cell in the pass that finds it.
int32_t SweptPath(const Tmapa& map, int32_t sx, int32_t sy, int32_t tx, int32_t ty, bool flying, bool checkOccupied,
                  TPathGrid& grid)
{
    FillPathGrid(grid);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x)
            if (!map.IsPassable(x, y, flying, checkOccupied, false, false))
                grid[y][x] = kPathBlocked;
    grid[ty][tx] = 1;
    for (int32_t wave = 1;; ++wave) {
        bool changed = false;
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x) {
                if (grid[y][x] == wave) {
                    const int32_t n[4][2] = {{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}};
                    for (const auto& c : n)
                        if (map.Inside(c[0], c[1]) && grid[c[1]][c[0]] == kPathUnreached) {
                            grid[c[1]][c[0]] = wave + 1;
                            changed = true;
                        }
                }
                if (x == sx && y == sy && grid[y][x] < kPathBlocked)
                    return wave;
            }
        if (!changed)
            return -1;
    }
}

TEST(PathSearch, AgreesWithWholeSweepsOnRandomMaps)
{
    uint32_t seed = 2024;
    auto next = [&seed](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    };
    const char kCells[] = "......#m c=_b1o";
    for (int32_t round = 0; round < 2000; ++round) {
        const int32_t width = 1 + next(12);
        const int32_t height = 1 + next(12);
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        for (auto& row : rows)
            for (char& c : row)
                c = kCells[next(static_cast<int32_t>(sizeof kCells) - 1)];
        TWorldFixture world(rows);
        const int32_t sx = next(width);
        const int32_t sy = next(height);
        TCzolg* tank = LevelZeroTank(sx, sy, 0);
        tank->Flying = next(4) == 0;
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t ox = next(width);
            const int32_t oy = next(height);
            if (ox != sx || oy != sy)
                world.Map().Cell(ox, oy).Occupied = 1;
        }
        const int32_t tx = next(width);
        const int32_t ty = next(height);
        const bool checkOccupied = next(2) == 1;

        TPathGrid expected;
        const int32_t length = SweptPath(world.Map(), sx, sy, tx, ty, tank->Flying, checkOccupied, expected);
        ASSERT_EQ(tank->FindPath(tx, ty, false, checkOccupied), length) << "round " << round;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(tank->PathGrid[y][x], expected[y][x]) << "round " << round << " cell " << x << "," << y;
    }
}

// The trace as described, run on the field the sweeps leave at the moment
// they find the start: down the field from the start, cutting the length at
// the first cell that sees the goal and erasing the path beyond it.
int32_t TracedSweptPath(const TCzolg& tank, const Tmapa& map, int32_t tx, int32_t ty, bool checkOccupied,
                        TPathGrid& grid)
{
    const int32_t sx = tank.CellX();
    const int32_t sy = tank.CellY();
    int32_t length = SweptPath(map, sx, sy, tx, ty, tank.Flying, checkOccupied, grid);
    if (length < 0)
        return length;
    int32_t x = sx;
    int32_t y = sy;
    int32_t v = grid[y][x];
    if (v >= kPathBlocked)
        return length;
    bool shortcut = false;
    for (;;) {
        const int32_t n[4][2] = {{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}};
        bool moved = false;
        for (const auto& c : n)
            if (map.Inside(c[0], c[1]) && grid[c[1]][c[0]] < v) {
                x = c[0];
                y = c[1];
                moved = true;
                break;
            }
        if (!moved)
            break;
        v = grid[y][x];
        if (!shortcut) {
            if (tank.LineClear(x, y, tx, ty, checkOccupied)) {
                length -= v;
                shortcut = true;
            }
        } else {
            grid[y][x] = kPathUnreached;
        }
        if (grid[y][x] == 0)
            break;
    }
    return length;
}

// Traced and untraced, on maps up to the full grid, with tanks of both teams
// standing about so that friends block the line tests of the trace.
TEST(PathSearch, TracedSearchAgreesWithWholeSweepsOnRandomMaps)
{
    uint32_t seed = 77;
    auto next = [&seed](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    };
    const char kCells[] = ".........#m c=_b1o";
    for (int32_t round = 0; round < 1500; ++round) {
        const int32_t limit = next(8) == 0 ? kPathGridSize : 14;
        const int32_t width = 1 + next(limit);
        const int32_t height = 1 + next(limit);
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        for (auto& row : rows)
            for (char& c : row)
                c = kCells[next(static_cast<int32_t>(sizeof kCells) - 1)];
        TWorldFixture world(rows);
        const int32_t sx = next(width);
        const int32_t sy = next(height);
        TCzolg* tank = LevelZeroTank(sx, sy, 0);
        tank->Flying = next(4) == 0;
        for (int32_t i = 0; i < 1 + width * height / 12; ++i) {
            const int32_t ox = next(width);
            const int32_t oy = next(height);
            if (ox != sx || oy != sy)
                LevelZeroTank(ox, oy, next(2))->MarkCell();
        }
        const int32_t tx = next(width);
        const int32_t ty = next(height);
        const bool checkOccupied = next(2) == 1;
        const bool trace = next(4) != 0;

        TPathGrid expected;
        const int32_t length = trace ? TracedSweptPath(*tank, world.Map(), tx, ty, checkOccupied, expected)
                                     : SweptPath(world.Map(), sx, sy, tx, ty, tank->Flying, checkOccupied, expected);
        ASSERT_EQ(tank->FindPath(tx, ty, trace, checkOccupied), length) << "round " << round;
        for (int32_t y = 0; y < kPathGridSize; ++y)
            for (int32_t x = 0; x < kPathGridSize; ++x)
                ASSERT_EQ(tank->PathGrid[y][x], expected[y][x]) << "round " << round << " cell " << x << "," << y;
    }
}

TEST(PathSearch, GoalOffTheGridOrNegativeFindsNothingAndLeavesTheGridAlone)
{
    TWorldFixture world(kOpenFloor);
    TCzolg* tank = LevelZeroTank(2, 2, 0);
    tank->PathGrid[2][2] = 7;
    for (const auto& goal : std::vector<std::pair<int32_t, int32_t>>{{-1, 3}, {3, -1}, {51, 3}, {3, 2147483647}}) {
        EXPECT_EQ(tank->FindPath(goal.first, goal.second, true, false), -1) << goal.first << "," << goal.second;
        EXPECT_EQ(tank->PathGrid[2][2], 7);
    }
}

TEST(PathSearch, TankOnAMineFindsNoPathAndKeepsThePartialField)
{
    TWorldFixture world({
        ".....",
        ".m...",
        ".....",
    });
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    for (const bool checkOccupied : {false, true}) {
        EXPECT_EQ(tank->FindPath(4, 2, false, checkOccupied), -1);
        EXPECT_EQ(tank->PathGrid[1][1], kPathBlocked);
        EXPECT_EQ(tank->PathGrid[2][4], 1);
        EXPECT_EQ(tank->PathGrid[0][0], 7);
    }
}

TEST(PathSearch, OccupiedCellsStopTheWaveOnlyWhenAsked)
{
    TWorldFixture world({
        "#####",
        "#...#",
        "#####",
    });
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    LevelZeroTank(2, 1, 1)->MarkCell();
    EXPECT_EQ(tank->FindPath(3, 1, false, true), -1);
    EXPECT_EQ(tank->FindPath(3, 1, false, false), 3);
}

// A corridor north from the tank, then east along the goal's row: the
// traced search stops the path at the corner, where the goal comes into a
// clear line, and erases the rest of the path.
TEST(PathSearch, TracedSearchCutsThePathWhereTheGoalComesIntoLine)
{
    TWorldFixture world({
        "#######",
        "#.....#",
        "#.#####",
        "#.#####",
        "#######",
    });
    TCzolg* tank = LevelZeroTank(1, 3, 0);

    // Untraced: the goal 1, then 2..5 along the row, 6 and 7 down the corridor;
    // the start is labelled 7 in the sweep of wave 6 and found in it.
    EXPECT_EQ(tank->FindPath(5, 1, false, false), 6);
    EXPECT_EQ(tank->PathGrid[1][5], 1);
    EXPECT_EQ(tank->PathGrid[1][1], 5);
    EXPECT_EQ(tank->PathGrid[3][1], 7);

    // Traced: the corner (value 5) sees the goal, so 6 - 5.
    EXPECT_EQ(tank->FindPath(5, 1, true, false), 1);
    EXPECT_EQ(tank->PathGrid[3][1], 7);
    EXPECT_EQ(tank->PathGrid[2][1], 6);
    EXPECT_EQ(tank->PathGrid[1][1], 5);
    for (int32_t x = 2; x <= 5; ++x)
        EXPECT_EQ(tank->PathGrid[1][x], kPathUnreached) << x;
    EXPECT_EQ(EndOfPath(*tank, world.Map()), std::make_pair(1, 1));
}

// Row 1 holds the goal, but the wall at (3, 1) hides it from (2, 1): the
// path is cut only one step before the goal, where the column is clear.
TEST(PathSearch, TracedSearchLooksPastWallsOnlyWhereTheLineIsClear)
{
    TWorldFixture world({
        "#######",
        "#..#..#",
        "#.....#",
        "#######",
    });
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    // Found in the sweep of wave 7, less the value 2 of (5, 2).
    EXPECT_EQ(tank->FindPath(5, 1, true, false), 5);
    EXPECT_EQ(tank->PathGrid[1][2], 6);
    EXPECT_EQ(tank->PathGrid[2][5], 2);
    EXPECT_EQ(tank->PathGrid[1][5], kPathUnreached);
    EXPECT_EQ(EndOfPath(*tank, world.Map()), std::make_pair(5, 2));
}

struct TLineCase {
    const char* Name;
    char AtMiddle;  // what stands at (3, 5): a map legend character, or 'F'/'E' for a friendly/enemy tank
    char AtTarget;  // what stands at (3, 7)
    bool FriendlyBlock;
    bool Clear;
};

void PrintTo(const TLineCase& c, std::ostream* os) { *os << c.Name; }

class LineTest : public testing::TestWithParam<TLineCase> {};

TEST_P(LineTest, ShotFromThreeThreeDownTheColumn)
{
    const TLineCase c = GetParam();
    std::vector<std::string> rows = kOpenFloor;
    auto place = [&](int32_t y, char what) {
        if (what != 'F' && what != 'E')
            rows[static_cast<size_t>(y)][3] = what;
    };
    place(5, c.AtMiddle);
    place(7, c.AtTarget);
    TWorldFixture world(rows);
    TCzolg* shooter = LevelZeroTank(3, 3, 0);
    if (c.AtMiddle == 'F' || c.AtMiddle == 'E')
        LevelZeroTank(3, 5, c.AtMiddle == 'F' ? 0 : 1)->MarkCell();
    EXPECT_EQ(shooter->LineClear(3, 3, 3, 7, c.FriendlyBlock), c.Clear);
    // The same line seen from the other end.
    EXPECT_EQ(shooter->LineClear(3, 7, 3, 3, c.FriendlyBlock), c.Clear);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    testing::Values(TLineCase{"OpenFloor", '.', '.', true, true}, TLineCase{"Crate", 'c', '.', true, true},
                    TLineCase{"Barrel", 'o', '.', true, true}, TLineCase{"Mine", 'm', '.', true, true},
                    TLineCase{"Void", ' ', '.', true, true},
                    TLineCase{"Grating", '=', '.', true, true}, TLineCase{"Wall", '#', '.', false, false},
                    TLineCase{"Building", '1', '.', false, false},
                    TLineCase{"FriendNotBlocking", 'F', '.', false, true},
                    TLineCase{"FriendBlocking", 'F', '.', true, false},
                    TLineCase{"EnemyNeverBlocks", 'E', '.', true, true},
                    TLineCase{"BuildingAsTarget", '.', '1', true, true},
                    TLineCase{"WallAsTarget", '.', '#', true, true}),
    [](const testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.Name); });

TEST(LineTest, OnlyRowsAndColumnsAndNeverTheSameCell)
{
    TWorldFixture world(kOpenFloor);
    TCzolg* shooter = LevelZeroTank(3, 3, 0);
    EXPECT_FALSE(shooter->LineClear(3, 3, 4, 4, false));
    EXPECT_FALSE(shooter->LineClear(3, 3, 3, 3, false));
    EXPECT_TRUE(shooter->LineClear(0, 3, 8, 3, false));
    EXPECT_FALSE(shooter->LineClear(3, 3, 9, 3, false));
}

// Base A lies first in row order and is near by path; base B is closer in a
// straight line but lies behind a wall. B is searched and loses on length, and
// the tank must be left with the path to A, not the last field searched.
TEST(NearestObject, KeepsThePathToTheChosenCandidate)
{
    TWorldFixture world({
        "#########",
        "#.....b.#",
        "#######.#",
        "#b......#",
        "#########",
    });
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    int32_t x = 0;
    int32_t y = 0;
    const int32_t length = tank->FindNearestObject(moBase, 100, x, y, 0, false, -1);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(length, 6);
    EXPECT_TRUE(tank->HasPath);
    EXPECT_EQ(tank->PathGrid[1][6], 1);
    EXPECT_EQ(EndOfPath(*tank, world.Map()), std::make_pair(6, 1));
}

// Both bases lie three cells from the tank (t) in a straight line, rounded;
// the first in row order is six steps away round the wall, the other three
// straight down. A tie in straight distance keeps the earlier base, whatever
// its path.
TEST(NearestObject, ATieInStraightDistanceKeepsTheEarlierCell)
{
    TWorldFixture world({
        "#########",
        "#.......#",
        "#.b#....#",
        "#..#....#",
        "#..#t...#",
        "####....#",
        "#.......#",
        "#...b...#",
        "#########",
    });
    TCzolg* tank = LevelZeroTank(4, 4, 0);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(tank->FindNearestObject(moBase, 100, x, y, 0, false, -1), 6);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
}

TEST(NearestObject, FiltersByOwnerAndDistance)
{
    TWorldFixture world({
        "#########",
        "#..0...1#",
        "#.......#",
        "#########",
    });
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    int32_t x = 0;
    int32_t y = 0;
    // Not the own building next door: an enemy's.
    EXPECT_NE(tank->FindNearestObject(moBuilding, 100, x, y, -1, false, 0), kPathUnreached);
    EXPECT_EQ(x, 7);
    // Only team 0's.
    EXPECT_NE(tank->FindNearestObject(moBuilding, 100, x, y, 0, false, -1), kPathUnreached);
    EXPECT_EQ(x, 3);
    // Team 1's lies six cells away.
    tank->HasPath = false;
    EXPECT_EQ(tank->FindNearestObject(moBuilding, 5, x, y, 1, false, -1), kPathUnreached);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_FALSE(tank->HasPath);
}

TEST(NearestObject, NoneOfTheKindLeavesHasPathAsItWas)
{
    TWorldFixture world(kOpenFloor);
    TCzolg* tank = LevelZeroTank(1, 1, 0);
    for (const bool hadPath : {false, true}) {
        tank->HasPath = hadPath;
        int32_t x = 5;
        int32_t y = 5;
        EXPECT_EQ(tank->FindNearestObject(moBarrel, 100, x, y, -1, false, -1), kPathUnreached);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        EXPECT_EQ(tank->HasPath, hadPath);
    }
}

} // namespace
