// The weapon and tank-kind tables turned into tank statistics, and the small
// conventions every world object relies on.
#include "WorldBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Checks the functions that turn a level and a table index into tank statistics, weapon damage and
// costs, then the angle, cell and arithmetic helpers. Expected values are written out as numbers
// instead of being computed, so a changed table entry or rounding rule shows up as a failure.
// Functions that answer through reference parameters get variables preset to values they should
// overwrite.
struct TStatsCase {
    int32_t Kind, Level;
    double Speed, TurnRate;
    int32_t Strength, Grenades, LoadCapacity;
};

// Every kind at the lowest level, the base level, a middle level and the top.
const TStatsCase kStats[] = {
    {0, 0, 0.015, 2.0, 40, 1, 1},     {0, 6, 0.0204, 2.9, 100, 1, 1},   {0, 10, 0.024, 3.5, 140, 2, 2},
    {0, 17, 0.0303, 4.55, 210, 2, 4}, {1, 0, 0.0135, 1.8, 44, 1, 1},    {1, 6, 0.01836, 2.61, 110, 2, 1},
    {1, 10, 0.0216, 3.15, 154, 2, 2}, {1, 17, 0.02727, 4.095, 231, 3, 4}, {2, 0, 0.012, 1.6, 60, 2, 1},
    {2, 6, 0.01632, 2.32, 150, 2, 1}, {2, 10, 0.0192, 2.8, 210, 3, 2},  {2, 17, 0.02424, 3.64, 315, 4, 4},
    // FAST at level 0: a load of exactly 0.5 rounds to the even 0, then becomes 1.
    {3, 0, 0.021, 2.8, 32, 1, 1},     {3, 6, 0.02856, 4.06, 80, 1, 1},  {3, 10, 0.0336, 4.9, 112, 1, 2},
    {3, 17, 0.04242, 6.37, 168, 2, 3}, {4, 0, 0.018, 2.4, 28, 1, 1},    {4, 6, 0.02448, 3.48, 70, 1, 1},
    {4, 10, 0.0288, 4.2, 98, 2, 1},   {4, 17, 0.03636, 5.46, 147, 2, 3},
};

} // namespace

TEST(TankStatsTest, EveryKindAtLowBaseMiddleAndTopLevel)
{
    for (const TStatsCase& c : kStats) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " level " << c.Level);
        double speed = -1, turnRate = -1;
        int32_t strength = -1, grenades = -1, load = -1;
        TankStats(c.Level, c.Kind, speed, turnRate, strength, grenades, load);
        EXPECT_NEAR(speed, c.Speed, 1e-9);
        EXPECT_NEAR(turnRate, c.TurnRate, 1e-9);
        EXPECT_EQ(strength, c.Strength);
        EXPECT_EQ(grenades, c.Grenades);
        EXPECT_EQ(load, c.LoadCapacity);
    }
}

// At the growth seen in kStats, kind 3 would reach 0.021 * 5.8 = 0.1218 at level 80, so the result
// comes from the limit.
TEST(TankStatsTest, SpeedStopsAtATenthOfACellPerTick)
{
    double speed = 0, turnRate = 0;
    int32_t strength = 0, grenades = 0, load = 0;
    TankStats(80, 3, speed, turnRate, strength, grenades, load);
    EXPECT_DOUBLE_EQ(speed, 0.1);
}

// Kind 7 has no row, so the level 0 figures of kind 0 come back instead of a read past the table.
TEST(TankStatsTest, UnknownKindReadsTheFirstRow)
{
    double speed = 0, turnRate = 0;
    int32_t strength = 0, grenades = 0, load = 0;
    TankStats(0, 7, speed, turnRate, strength, grenades, load);
    EXPECT_EQ(strength, 40);
    EXPECT_DOUBLE_EQ(speed, 0.015);
}

// Damage grows with the level while the bonus does not: weapon 2 adds 15 throughout and the others
// add 0. Presetting -1 proves that a bonus of 0 is really written.
TEST(WeaponDamageTest, EveryWeaponAtLowBaseMiddleAndTopLevel)
{
    struct TCase {
        int32_t Weapon, Level, Damage, Bonus;
    };
    const TCase cases[] = {
        {0, 0, 9, 0},  {0, 6, 20, 0},  {0, 10, 27, 0},  {0, 17, 40, 0},
        {1, 0, 5, 0},  {1, 6, 10, 0},  {1, 10, 14, 0},  {1, 17, 20, 0},
        {2, 0, 4, 15}, {2, 6, 9, 15},  {2, 10, 12, 15}, {2, 17, 18, 15},
        {3, 0, 1, 0},  {3, 6, 2, 0},   {3, 10, 3, 0},   {3, 17, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.Weapon << " level " << c.Level);
        int32_t damage = -1, bonus = -1;
        WeaponDamage(c.Level, c.Weapon, damage, bonus);
        EXPECT_EQ(damage, c.Damage);
        EXPECT_EQ(bonus, c.Bonus);
    }
}

// The last valid index is 3 for weapons and 4 for tank kinds. The largest int32_t checks that the
// range test itself copes with extreme values.
TEST(WorldTablesTest, OutOfRangeIndicesReadTheFirstRow)
{
    for (const int32_t bad : {-1, 4, std::numeric_limits<int32_t>::max()})
        EXPECT_STREQ(WeaponRow(bad).Name, "BALL");
    EXPECT_STREQ(WeaponRow(3).Name, "LASER");
    EXPECT_STREQ(TankKindRow(-3).Name, "NORMAL");
    EXPECT_STREQ(TankKindRow(4).Name, "FLYING");
    EXPECT_EQ(TankModelTexture(5), 4);
    EXPECT_EQ(TankModelTexture(3), 11);
    EXPECT_EQ(TechLevelCost(17), 100000);
    EXPECT_EQ(TechLevelCost(18), 0);
}

// The index is angle / 90 + 3, rounded, then the remainder by 4. So 135 gives 4.5, rounds to 4 and
// ends as 0, while -450 gives -5 + 3 = -2 and stays -2. An angle that far below zero therefore
// cannot index a table directly.
TEST(WorldConventionsTest, DirectionIndexRoundsHalvesToEven)
{
    const std::pair<double, int32_t> cases[] = {
        {0, 3}, {90, 0}, {180, 1}, {270, 2},
        {135, 0},  // 4.5 -> 4
        {315, 2},  // 6.5 -> 6
        {-450, -2}, // the remainder keeps the dividend's sign
    };
    for (const auto& [angle, index] : cases)
        EXPECT_EQ(DirectionIndex(angle), index) << angle;
}

// The length of a step does not matter, only its axis and sign. No step and a diagonal step both
// return 0, the same as north, so a caller cannot tell them apart by the result.
TEST(WorldConventionsTest, AngleFromStepKnowsOnlyTheThreeNonNorthAxes)
{
    EXPECT_EQ(AngleFromStep(1, 0), 90);
    EXPECT_EQ(AngleFromStep(-3, 0), 270);
    EXPECT_EQ(AngleFromStep(0, 2), 180);
    EXPECT_EQ(AngleFromStep(0, -1), 0);
    EXPECT_EQ(AngleFromStep(0, 0), 0);
    EXPECT_EQ(AngleFromStep(1, 1), 0);
}

// Angles are matched exactly and not brought into range, so 360 and -90 give no step. The value
// 2^32 + 90 would turn into 90 if it were cut to 32 bits. Presetting 7 shows that both outputs are
// set to 0 when nothing matches.
TEST(WorldConventionsTest, StepFromAngleStepsOneCellAlongTheFourAxesOnly)
{
    struct TCase {
        int64_t Angle;
        int32_t DX, DY;
    };
    const TCase cases[] = {
        {0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0},
        {45, 0, 0}, {360, 0, 0}, {-90, 0, 0}, {(int64_t{1} << 32) + 90, 0, 0},
    };
    for (const TCase& c : cases) {
        int32_t dx = 7;
        int32_t dy = 7;
        StepFromAngle(c.Angle, dx, dy);
        EXPECT_EQ(dx, c.DX) << c.Angle;
        EXPECT_EQ(dy, c.DY) << c.Angle;
    }
}

// The cell is the coordinate cut towards zero, less one when the coordinate is negative. This
// differs from floor on whole negatives: -1.0 lies in cell -2, not -1.
TEST(WorldConventionsTest, EveryNegativeCoordinateLiesInANegativeCell)
{
    const std::pair<double, int32_t> cases[] = {{2.999, 2}, {0.0, 0}, {-0.5, -1}, {-1.0, -2}};
    for (const auto& [coordinate, cell] : cases) {
        const TElementNaMapie object(coordinate, coordinate);
        EXPECT_EQ(object.CellX(), cell) << coordinate;
        EXPECT_EQ(object.CellY(), cell) << coordinate;
    }
}

TEST(WorldConventionsTest, LevelPathAndSaturatingAdd)
{
    EXPECT_EQ(LevelPath(""), "");
    EXPECT_EQ(LevelPath("first.zrvkmap"), "Levels\\first.zrvkmap");

    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(SaturatingAdd(2, 3), 5);
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // Opposite extremes add up within range, so the exact sum is expected and not a limit.
    EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
}
