/*
 * Pins down the exact results of the numeric helpers: rounding, truncation, 32-bit wraparound, the
 * seeded generator and the exception behind Halt. The generator keeps its state in RandSeed,
 * shared by Random and RandomReal, so each sequence sets the seed before it draws.
 */
#include "NumericRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumericRules, RoundGoesToTheEvenNeighbourAndSaturates)
{
    const struct {
        double x;
        int64_t expected;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {178.5, 178},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
    // 3e9 is beyond the largest 32-bit value, 2147483647, and must stop there instead of wrapping.
    EXPECT_EQ(Round32(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Round32(-3e9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Round32(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
}

TEST(NumericRules, TruncAndFloorOf)
{
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Trunc32(std::numeric_limits<double>::quiet_NaN()), 0);
    // Cell indices: every negative coordinate lies outside the map.
    const struct {
        double x;
        int32_t cell;
    } cells[] = {{2.999, 2}, {0.0, 0}, {-0.5, -1}, {-1.0, -2}, {-0.0, 0}};
    // This is not std::floor: negative whole numbers also go one lower, so -1.0 gives -2. -0.0 is
    // not below zero and stays in cell 0.
    for (const auto& c : cells)
        EXPECT_EQ(FloorOf(c.x), c.cell) << c.x;
}

TEST(NumericRules, ThirtyTwoBitArithmeticWraps)
{
    EXPECT_EQ(AddWrap(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SubWrap(std::numeric_limits<int32_t>::min(), 1), std::numeric_limits<int32_t>::max());
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(MulWrap(65536, 65536), 0);
    EXPECT_EQ(WrapInt32(0x1'0000'0005LL), 5);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 2), -1);
}

TEST(NumericRules, RandomFollowsTheGamesGenerator)
{
    RandSeed = 0;
    const int32_t ranges[] = {100, 100, 100, 1000, 7};
    // Each draw sets seed = seed * 0x08088405 + 1 and returns the high half of seed * range. From
    // 0 the seed becomes 1, giving 0, then 0x08088406, giving 134775814 * 100 / 2^32 = 3.
    const int32_t expected[] = {0, 3, 86, 202, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random(ranges[i]), expected[i]) << "draw " << i;

    RandSeed = 12345;
    EXPECT_DOUBLE_EQ(RandomReal(), 1655067934.0 / 4294967296.0);

    // A degenerate range answers 0 but still uses up a draw.
    RandSeed = 7;
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandSeed, (7u * 0x08088405u + 1u) * 0x08088405u + 1u);
}

TEST(NumericRules, HaltUnwindsWithItsCode)
{
    try {
        Halt(3);
        // Reached only when Halt returns instead of throwing.
        FAIL();
    } catch (const EHalt& h) {
        EXPECT_EQ(h.ExitCode, 3);
    }
}
