/*
 * Maps characters to cells of a glyph sheet and arranges text on it. CharToGlyph gives a cell
 * number, GlyphTexCoords its place in the sheet, and LayoutText a position for each character that
 * has a glyph. A carriage return alone starts a new line, and WordWrap inserts these into long
 * text, so it has to run before LayoutText.
 */
#include "TextLayout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

std::array<int8_t, 256> BuildGlyphTable()
{
    std::array<int8_t, 256> table;
    // Characters not listed below keep -1, the space among them: they take up width but draw
    // nothing.
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<int8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<int8_t>(10 + c - 'A');
        table[c - 'A' + 'a'] = static_cast<int8_t>(10 + c - 'A');
    }
    const auto run = [&table](int first, std::string_view chars) {
        for (size_t i = 0; i < chars.size(); ++i)
            table[static_cast<unsigned char>(chars[i])] = static_cast<int8_t>(first + i);
    };
    // The runs follow one another without overlap: these five take 36 to 40, the Polish letters 41
    // to 49, and the next run 50 to 61.
    run(36, ".:,?!");
    // The Polish letters of code page 1250, upper and lower case sharing a
    // glyph: A-ogonek, C-acute, E-ogonek, L-stroke, N-acute, O-acute,
    // S-acute, Z-acute, Z-dot.
    const unsigned char polish[9][2] = {{165, 185}, {198, 230}, {202, 234}, {163, 179}, {209, 241},
                                        {211, 243}, {140, 156}, {143, 159}, {175, 191}};
    for (int i = 0; i < 9; ++i) {
        table[polish[i][0]] = static_cast<int8_t>(41 + i);
        table[polish[i][1]] = static_cast<int8_t>(41 + i);
    }
    run(50, "-/@+=()[]\\';");
    table[169] = 62; // the copyright sign
    run(64, "#$%^&*_`~\"<>|");
    table[129] = 77; // grenade symbol of the heads-up display
    table[130] = 78; // life symbol
    return table;
}

const std::array<int8_t, 256> GlyphTable = BuildGlyphTable();

// The nearest space or #13 at or before Pos, or npos.
size_t FindBreakBack(const std::string& s, size_t pos)
{
    // The decrement inside the test lets the unsigned index reach 0 without wrapping.
    for (size_t j = pos + 1; j-- > 0;)
        if (s[j] == ' ' || s[j] == kCR)
            return j;
    return std::string::npos;
}

} // namespace

int CharToGlyph(unsigned char c) { return GlyphTable[c]; }

// The sheet has 8 columns and 16 rows, with row 0 at the top, near t = 1. Each edge is pulled
// slightly inside its cell, away from the neighbours. Index 10 is column 2, row 1: about 0.252 to
// 0.373 across and 0.876 to 0.937 up. The index must not be negative.
TGlyphTexRect GlyphTexCoords(int index)
{
    const int c = index % 8;
    const int r = index / 8;
    return {c / 8.0 + 1.0 / 512, (c + 1) / 8.0 - 1.0 / 512, 1 - (r + 1) / 16.0 + 1.0 / 1024,
            1 - r / 16.0 - 1.0 / 1024};
}

std::vector<TGlyphPlacement> LayoutText(const std::string& text, uint8_t align, double x, double y, double size)
{
    const int longest = MaxLineLength(text);
    // Glyphs stand 2 * size apart. With five characters and size 1, centring starts at x - 4 and
    // places them at -4, -2, 0, 2 and 4; right alignment starts at x - 8, so the last one lands on
    // x. The longest line sets the shift for all lines.
    if (align == 1)
        x -= (longest - 1) * size;
    else if (align == 2)
        x -= 2 * (longest - 1) * size;

    std::vector<TGlyphPlacement> placements;
    double offset = 0;
    double lineY = y;
    for (const char ch : text) {
        const int glyph = CharToGlyph(static_cast<unsigned char>(ch));
        if (glyph >= 0)
            placements.push_back({glyph, x + offset, lineY});
        if (ch == kLF)
            continue;
        offset += 2 * size;
        if (ch == kCR) {
            offset = 0;
            lineY -= 2 * size;
        }
    }
    return placements;
}

int MaxLineLength(const std::string& text)
{
    int longest = 0;
    int current = 0;
    for (const char ch : text) {
        if (ch == kCR) {
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    return std::max(longest, current);
}

// Even an empty text counts as one line, and a trailing carriage return adds an empty one.
int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), kCR)); }

std::string WordWrap(const std::string& text, int maxWidth, int maxLines)
{
    // Text this short comes back untouched, line feeds included. The signed comparison keeps a
    // negative maxWidth from turning into a huge unsigned one.
    if (static_cast<int64_t>(text.size()) <= maxWidth)
        return text;
    std::string s;
    s.reserve(text.size() + text.size() / 8 + 4);
    for (const char ch : text)
        if (ch != kLF)
            s += ch;

    // A maxLines below 1 means no limit.
    const bool limited = maxLines >= 1;
    int lines = 1;
    int length = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == kCR) {
            ++lines;
            length = 0;
            if (limited && lines > maxLines)
                break;
        } else {
            ++length;
        }
        if (length != maxWidth) {
            ++i;
            continue;
        }
        size_t brk = FindBreakBack(s, i);
        // With width 5, "ab cd ef" reaches the limit at "d" and its first space becomes the break:
        // "ab\rcd ef". Without a space in the line, a break is inserted before the current
        // character: "abcdef" at width 3 gives "ab\rcde\rf".
        if (brk != std::string::npos && s[brk] == ' ') {
            s[brk] = kCR;
        } else {
            s.insert(i, 1, kCR);
            brk = i;
        }
        ++lines;
        length = 0;
        if (limited && lines > maxLines) {
            // Keeps the break itself, so the dots stand on a line of their own.
            s.resize(brk + 1);
            return s + "...";
        }
        // The first character of the new line is passed over uncounted.
        i = brk + 2;
    }
    return s;
}
