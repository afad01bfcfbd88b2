// The game's texts are 8-bit strings in code page 1250 (Polish letters have
// their own glyphs in the bitmap font); system interfaces want UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string Cp1250ToUtf8(std::string_view text);

// The code page 1250 bytes of a UTF-8 text; false (and Out unchanged) when
// the text is not valid UTF-8 or holds a character the code page lacks.
bool Utf8ToCp1250(std::string_view text, std::string& out);

// A UTF-8 text as the game shows it: in code page 1250, or as it is when the
// code page cannot hold it.
std::string ShownInCp1250(std::string_view text);
