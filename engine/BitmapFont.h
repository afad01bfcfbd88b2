// All on-screen text: glyphs of the font atlas in texture slot 0, drawn as
// textured squares in the current coordinate system (normally the 640 x 480
// overlay of Begin2D) with the caller's colour and blending.
#pragma once

#include "TextLayout.h"

#include <cstdint>
#include <string>

// Glyph cell Index as a square of side 2 * Size centred on (X, Y).
void DrawGlyph(int index, double x, double y, double size);

// The character's glyph, or nothing for a character without one.
void DrawChar(unsigned char c, double x, double y, double size);

// Multi-line text: Align 0 centres the first glyph on (X, Y), 1 centres the
// longest line on X, 2 puts the centre of its last glyph on X; lines are
// 2 * Size apart (see LayoutText).
void PrintText(const std::string& text, uint8_t align, double x, double y, double size);
