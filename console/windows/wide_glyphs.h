#pragma once

#include <optional>

// Code page 437 in UTF-16, for consoles that take and give wide characters.
namespace WideGlyphs {

// The character that shows code (code 0 a blank, 1 to 31 and 127 the PC's pictographs).
char16_t glyphOf(unsigned char code);

// The code of a typed character: ASCII and the control codes as they are, any other character
// by its glyph; none when code page 437 has no such character.
std::optional<unsigned char> codeOf(char16_t character);

} // namespace WideGlyphs
