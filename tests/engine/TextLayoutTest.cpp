/*
 * Checks text layout as plain numbers, without drawing: the glyph for a byte, the glyph's place in
 * the atlas, the position of each glyph on screen, and the measuring and wrapping of lines. Glyph
 * numbers from the first test return in the placement test, where 10, 11 and 12 are A, B and C.
 * Throughout, #13 starts a new line and #10 does not.
 */
#include "TextLayout.h"

#include <gtest/gtest.h>

namespace {

struct TPlaced {
    int Glyph;
    double X, Y;
    bool operator==(const TPlaced&) const = default;
};

std::vector<TPlaced> Layout(const std::string& text, uint8_t align, double x, double y, double size)
{
    std::vector<TPlaced> out;
    for (const TGlyphPlacement& g : LayoutText(text, align, x, y, size))
        out.push_back({g.Glyph, g.X, g.Y});
    return out;
}

// Has to share the namespace of TPlaced, where GoogleTest finds it by argument lookup; a failure
// then reads 10@(100, 200) instead of raw bytes.
void PrintTo(const TPlaced& p, std::ostream* os) { *os << p.Glyph << "@(" << p.X << ", " << p.Y << ")"; }

} // namespace

TEST(FontLayout, CharactersMapToTheirGlyphCells)
{
    // Both cases of a letter share a glyph, and -1 marks a byte that has none, the space included.
    const std::pair<unsigned char, int> cases[] = {
        {'0', 0},   {'9', 9},   {'A', 10},  {'a', 10},  {'Z', 35},  {'z', 35},  {'.', 36},  {'!', 40},
        {0xA5, 41}, {0xB9, 41}, {0xA3, 44}, {0xB3, 44}, {0x8C, 47}, {0x9F, 48}, {0xAF, 49}, {0xBF, 49},
        {'-', 50},  {'\\', 59}, {';', 61},  {0xA9, 62}, {'#', 64},  {'"', 73},  {'|', 76},  {0x81, 77},
        {0x82, 78}, {' ', -1},  {'{', -1},  {'}', -1},  {127, -1},  {128, -1},  {'\r', -1}, {0xFF, -1},
    };
    for (const auto& [c, glyph] : cases)
        EXPECT_EQ(CharToGlyph(c), glyph) << "byte " << int(c);
}

TEST(FontLayout, GlyphCellsAreInsetInTheAtlas)
{
    // The atlas has 8 columns and 16 rows, filled from the top while T grows upwards. Glyph 9 is
    // in column 1, row 1, so S starts at 1/8 and T at 1 - 2/16 = 14/16. Each edge is drawn in by
    // 1/64 of the cell.
    const TGlyphTexRect t = GlyphTexCoords(9);
    EXPECT_DOUBLE_EQ(t.S0, 1.0 / 8 + 1.0 / 512);
    EXPECT_DOUBLE_EQ(t.S1, 2.0 / 8 - 1.0 / 512);
    EXPECT_DOUBLE_EQ(t.T0, 14.0 / 16 + 1.0 / 1024);
    EXPECT_DOUBLE_EQ(t.T1, 15.0 / 16 - 1.0 / 1024);
}

TEST(FontLayout, PrintTextPositions)
{
    struct TCase {
        const char* Name;
        std::string Text;
        uint8_t Align;
        std::vector<TPlaced> Expected;
    };
    // At size 8 a cell advances X by 16 and a new line lowers Y by 16. With two cells in the
    // longest line, centring starts at 100 - 8 = 92 and right alignment at 100 - 16 = 84; shorter
    // lines start at that same X.
    const TCase cases[] = {
        {"left", "AB", 0, {{10, 100, 200}, {11, 116, 200}}},
        {"blank characters take room", "a b", 0, {{10, 100, 200}, {11, 132, 200}}},
        {"#10 takes none", "A\nB", 0, {{10, 100, 200}, {11, 116, 200}}},
        {"centred on the longest line", "AB\rC", 1, {{10, 92, 200}, {11, 108, 200}, {12, 92, 184}}},
        {"right: last cell of the longest line on X", "AB\rC", 2,
         {{10, 84, 200}, {11, 100, 200}, {12, 84, 184}}},
        // The #10 counts in the measure (2 here) though it takes no room.
        {"CR LF", "A\r\nB", 1, {{10, 92, 200}, {11, 92, 184}}},
        {"unknown alignment is left", "AB", 7, {{10, 100, 200}, {11, 116, 200}}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Layout(c.Text, c.Align, 100, 200, 8), c.Expected) << c.Name;
}

TEST(FontLayout, LineMeasures)
{
    // The #10 belongs to the second line and makes it three long.
    EXPECT_EQ(MaxLineLength("AB\r\nCD"), 3);
    EXPECT_EQ(MaxLineLength("ABC\rD"), 3);
    EXPECT_EQ(MaxLineLength(""), 0);
    EXPECT_EQ(LineCount(""), 1);
    EXPECT_EQ(LineCount("a\rb\r"), 3);
}

TEST(FontLayout, WordWrap)
{
    struct TCase {
        std::string Text;
        int Width, Lines;
        std::string Expected;
    };
    // A limit of 0 means no limit; otherwise "..." follows as an extra line. The first line breaks
    // earlier than later ones: at width 5 "aa bb" is split, yet "bb cc" stays whole.
    const TCase cases[] = {
        {"abcdefghij", 4, 0, "abc\rdefg\rhij"},
        {"aa bb cc dd ee", 5, 0, "aa\rbb cc\rdd ee"},
        {"the quick brown fox jumps over", 10, 2, "the quick\rbrown fox\r..."},
        {"one two three four five six seven", 8, 1, "one two\r..."},
        {"ab\ncd", 5, 1, "ab\ncd"},
        // Past MaxLines through the text's own breaks the rest stays as it
        // is, only without its #10.
        {"a\r\nb\r\nc dddddd", 5, 2, "a\rb\rc dddddd"},
        {"aaaa bbbbbbbbb", 5, 0, "aaaa\rbbbbb\rbbbb"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WordWrap(c.Text, c.Width, c.Lines), c.Expected) << c.Text;
}
