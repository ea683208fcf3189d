#pragma once

#include <string_view>

// How each code page 437 character is shown on the terminal.
namespace Cp437 {

struct Glyph {
    std::string_view bytes;   // what to write for the character
    bool lineDrawing = false; // bytes are in the VT100 line-drawing set
    bool solid = false;       // a full block: a space with the background in the character's colour
};

// In a UTF-8 terminal: the character's glyph, written as UTF-8 (code 0 a blank, 1 to 31 and 127
// the PC's pictographs).
Glyph utf8Glyph(unsigned char code);

// In any other terminal: ASCII as it is; the lines and corners of boxes, the shades and a few
// symbols from the VT100 line-drawing set; the blocks as solid cells; every other code "?".
Glyph fallbackGlyph(unsigned char code);

} // namespace Cp437
