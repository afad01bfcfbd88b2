// The bitmap font's layout without GL: which glyph a character has, where
// PrintText puts each glyph, line measurement and word wrap. The world and the
// flow use these headless; BitmapFont draws with them.
//
// Text is 8-bit code page 1250. #13 ends a line; #10 is carried but takes no
// room when drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Glyph cell 0..78 of the font atlas for a character, or -1 when it draws
// nothing (space, control characters and every unlisted byte).
int CharToGlyph(unsigned char c);

// Texture coordinates of glyph cell Index (8 columns, 16 rows counted from the
// top of the image), inset so neighbouring cells never bleed in.
struct TGlyphTexRect {
    double S0, S1, T0, T1;
};
TGlyphTexRect GlyphTexCoords(int index);

// One drawn glyph of a text: its cell and the centre of its square.
struct TGlyphPlacement {
    int Glyph;
    double X, Y;
};

// Where PrintText(Text, Align, X, Y, Size) draws: Align 1 centres the longest
// line on X, Align 2 puts the centre of its last cell on X, anything else
// starts the first cell at X. Every character but #10 advances 2 * Size;
// #13 also starts the next line 2 * Size lower. Blank characters take room
// but are not listed.
std::vector<TGlyphPlacement> LayoutText(const std::string& text, uint8_t align, double x, double y, double size);

// Characters of the longest #13-separated line (#10 counts).
int MaxLineLength(const std::string& text);

// 1 + the number of #13.
int LineCount(const std::string& text);

// Text with #13 breaks inserted so lines stay within MaxWidth characters
// (the first line within MaxWidth - 1), cut with a last line "..." after
// MaxLines lines when MaxLines >= 1. A text no longer than MaxWidth comes back
// unchanged.
std::string WordWrap(const std::string& text, int maxWidth, int maxLines);
