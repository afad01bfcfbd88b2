/*
 * Pins down the small vector, angle and average helpers with hand-worked values, chiefly at their
 * edges: zero lengths, negative roots, equal points and angles that wrap at 360.
 */
#include "MathHelpers.h"

#include <gtest/gtest.h>

TEST(MathHelpers, VectorsAndNormals)
{
    float zero[3] = {0, 0, 0};
    // A zero vector has no length to divide by and must stay zero, not turn into NaN.
    NormalizeVector(zero);
    EXPECT_EQ(zero[0], 0.0f);
    float v[4] = {3, 0, 4, 7};
    NormalizeVector(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
    EXPECT_EQ(v[3], 7.0f); // a fourth component is left alone

    const float x[4] = {1, 0, 0, 0}, y[4] = {0, 1, 0, 0};
    float n[4];
    CalcNormal(x, y, n);
    EXPECT_FLOAT_EQ(n[2], 1.0f);
    // Parallel vectors have a zero cross product, which again must not be divided by its length.
    CalcNormal(x, x, n);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    EXPECT_EQ(n[2], 0.0f);
}

TEST(MathHelpers, HeadingsFollowTheMapConvention)
{
    // Heading 0 is (0, -1) and 90 is (1, 0); the zero vector gives 0.
    const struct {
        double a, b, heading;
    } cases[] = {
        {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {0, -1, 0}, {1, -1, 45}, {-1, 1, 225}, {0, 0, 0}, {-2, -2, 315},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AngleOf(c.a, c.b), c.heading, 1e-9) << c.a << "," << c.b;
}

TEST(MathHelpers, TurnTowardsTakesTheShorterSideAndSnaps)
{
    const struct {
        double angle, target, step, expected;
    } cases[] = {
        {1, 350, 1, 359},    // down through 0, wrapped once
        {10, 9, 1, 9},       // would pass the target: snapped
        {350, 10, 2, 354},   // up toward 360
        {0, 180, 1, 358},    // half a turn goes downward
        {180.5, 0, 1, 178.5}, // 180.5 rounds to even 180: still "ahead", turns down
        {90, 90, 1, 90},
        {359.8, 0, 1, 0},    // less than half a degree ahead counts as 0: snapped
    };
    for (const auto& c : cases) {
        double a = c.angle;
        // One call turns by twice the step: 350 with step 2 reaches 354, and 1 with step 1 goes to
        // -1, which wraps to 359.
        TurnTowards(a, c.target, c.step);
        EXPECT_DOUBLE_EQ(a, c.expected) << c.angle << " -> " << c.target;
    }
}

TEST(MathHelpers, SmallHelpers)
{
    // Seven samples averaging 0.5 and a new 1 give (3.5 + 1) / 8.
    EXPECT_DOUBLE_EQ(RunningAverage(7, 0.5, 1), 0.5625);
    EXPECT_DOUBLE_EQ(FloatMod(-0.5, 1), -0.5);
    EXPECT_DOUBLE_EQ(FloatMod(2.75, 1), 0.75);
    EXPECT_EQ(SafeSqrt(0), 0);
    EXPECT_EQ(SafeSqrt(-4), 0);
    EXPECT_EQ(Distance2D(2, 3, 2, 3), 0);
    EXPECT_DOUBLE_EQ(Distance2D(0, 0, 3, 4), 5);
    double x = 3, y = 4;
    // The length 5 is halved, so both parts are halved; a vector already within the limit is left
    // alone below.
    ClampLength2D(x, y, 2.5);
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_DOUBLE_EQ(y, 2);
    ClampLength2D(x, y, 5);
    EXPECT_DOUBLE_EQ(x, 1.5);
}
