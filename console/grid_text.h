#pragma once

#include <span>

#include "console/console_port.h"

// The parts of the grid that show something, for leaving the last screen readable.
namespace GridText {

// How many rows, from the top, reach the last row that shows anything (a character other than
// a blank, or the block cursor); 0 for a blank grid.
int rowsInUse(const CellGrid& grid);
// The cells of a row (0-based) up to the last that shows anything.
std::span<const GridCell> usedCells(const CellGrid& grid, int row);

} // namespace GridText
