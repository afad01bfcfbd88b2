// Checking a drawing-free overlay layout against the PrintText calls a test
// expects, line by line and in order.
#pragma once

#include "Captions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TColour {
    double R, G, B, A;
};

// One expected PrintText call.
struct TExpected {
    std::string Text;
    int Align;
    double X, Y, Size;
    TColour Colour;
};

inline void ExpectLayout(const std::vector<TOverlayText>& actual, const std::vector<TExpected>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TOverlayText& a = actual[i];
        const TExpected& e = expected[i];
        SCOPED_TRACE("line " + std::to_string(i) + " \"" + e.Text + "\"");
        EXPECT_EQ(a.Text, e.Text);
        EXPECT_EQ(a.Align, e.Align);
        EXPECT_DOUBLE_EQ(a.X, e.X);
        EXPECT_DOUBLE_EQ(a.Y, e.Y);
        EXPECT_DOUBLE_EQ(a.Size, e.Size);
        EXPECT_DOUBLE_EQ(a.Colour[0], e.Colour.R);
        EXPECT_DOUBLE_EQ(a.Colour[1], e.Colour.G);
        EXPECT_DOUBLE_EQ(a.Colour[2], e.Colour.B);
        EXPECT_DOUBLE_EQ(a.Colour[3], e.Colour.A);
    }
}
