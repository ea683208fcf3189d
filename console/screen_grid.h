#pragma once

#include <array>
#include <cstddef>

#include "console/text_screen.h"

// The grid as the terminal backend reads it: every cell with its block-cursor state.
namespace TextScreen {

struct GridCell {
    unsigned char code = ' ';
    unsigned char colour = 0;
    bool inverted = false; // shown with inverted colours (the block cursor)

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

using Grid = std::array<GridCell, std::size_t{rows} * columns>;

const Grid& grid();
// Back to the state before the first setUpScreen (tests).
void resetModel();

} // namespace TextScreen
