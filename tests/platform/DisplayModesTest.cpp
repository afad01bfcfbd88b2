/*
 * Puts eight queries to IsModeListed, which must find width, height, depth and refresh rate
 * together in one entry of the list.
 */
#include "DisplayModes.h"

#include <gtest/gtest.h>

TEST(DisplayModes, OnlyAnExactlyListedModeCounts)
{
    // An entry with rate 0 fits whatever rate is asked: 1280x1024 passes at 85 Hz, but its depth
    // must still match.
    const std::vector<TDisplayMode> listed = {{1024, 768, 32, 60}, {800, 600, 32, 75}, {1280, 1024, 32, 0}};
    const struct {
        int w, h, bpp, hz;
        bool ok;
    } cases[] = {
        {1024, 768, 32, 60, true},  {1024, 768, 32, 75, false}, {1024, 768, 16, 60, false},
        {800, 600, 32, 60, false},  {800, 600, 32, 75, true},   {1280, 1024, 32, 85, true}, // unknown rate
        {1280, 1024, 16, 85, false}, {640, 480, 32, 60, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsModeListed(listed, c.w, c.h, c.bpp, c.hz), c.ok) << c.w << "x" << c.h << "x" << c.bpp << "@" << c.hz;
}
