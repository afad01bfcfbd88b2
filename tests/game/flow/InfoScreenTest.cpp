// The between-stage caption: its texts, and its slide as the main loop runs
// it (updated each step, freed in the step that leaves its counter at 0).
#include "InfoScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(InfoScreenTest, TextsCarryTheLevelNumber)
{
    EXPECT_EQ(TInfoScreen(isNextLevel).Text(4), "Prepare for the next level: 4");
    EXPECT_EQ(TInfoScreen(isRetryLevel).Text(3), "Mission failed!\rTry again the level: 3");
    EXPECT_EQ(TInfoScreen(7).Text(3), "");
}

TEST(InfoScreenTest, SlidesInHoldsAndSlidesOutOverOneHundredNinetySteps)
{
    InfoScreen = std::make_unique<TInfoScreen>(isNextLevel);
    EXPECT_EQ(InfoScreen->X, 960.0); // a frame before the first step: beyond the right edge
    std::vector<double> xs;
    while (InfoScreen) {
        ASSERT_LT(xs.size(), 1000u);
        InfoScreen->Update();
        xs.push_back(InfoScreen->X);
        if (InfoScreen->Counter <= 0)
            InfoScreen.reset();
    }
    ASSERT_EQ(xs.size(), 190u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(xs[i], 960.0 - 32.0 * i) << i; // 960 down to 352
    for (size_t i = 20; i < 171; ++i)
        EXPECT_DOUBLE_EQ(xs[i], 320.0) << i;
    for (size_t i = 171; i < 190; ++i)
        EXPECT_DOUBLE_EQ(xs[i], 288.0 - 32.0 * (i - 171)) << i; // 288 down to -288
    EXPECT_DOUBLE_EQ(xs.back(), -288.0);
}

} // namespace
