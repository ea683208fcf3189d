#pragma once

#include <cstdint>
#include <optional>

#include "console/console_port.h"

// The grid as cells of the Windows console. ConsoleCell holds the fields of CHAR_INFO, so that
// this part builds and is tested on every platform.
namespace WindowsCells {

struct ConsoleCell {
    char16_t character = u' '; // Char.UnicodeChar
    std::uint16_t attributes = 0;

    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The console attribute of a cell: the PC colour in the low four bits on black, or for the
// block cursor the character in 15 - colour on white; the character is the code's CP437 glyph.
ConsoleCell cellOf(const GridCell& cell);

// A block of grid cells, 0-based, with its last row and column included.
struct CellRect {
    int top = 0;
    int left = 0;
    int bottom = gridRows - 1;
    int right = gridColumns - 1;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The smallest block that holds every cell in which next differs from shown; none when the
// grids are equal.
std::optional<CellRect> changedRect(const CellGrid& shown, const CellGrid& next);

} // namespace WindowsCells
