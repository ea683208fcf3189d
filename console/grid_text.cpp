/*
 * Trims blank cells from the right of a row and blank rows from the bottom of the grid; blanks
 * before the last visible cell are kept.
 */
#include "console/grid_text.h"

namespace GridText {
namespace {

// Codes 0 and 255 show as blanks too; the background is always black.
bool showsSomething(const GridCell& cell) {
    return (cell.code != ' ' && cell.code != 0 && cell.code != 255) || cell.inverted;
}

} // namespace

int rowsInUse(const CellGrid& grid) {
    // row counts from 1 here: text last seen at index 4 returns 5.
    for (int row = gridRows; row > 0; --row) {
        if (!usedCells(grid, row - 1).empty()) {
            return row;
        }
    }
    return 0;
}

std::span<const GridCell> usedCells(const CellGrid& grid, int row) {
    const std::span<const GridCell> cells(
        grid.data() + static_cast<std::ptrdiff_t>(row) * gridColumns, gridColumns);
    std::size_t used = cells.size();
    while (used > 0 && !showsSomething(cells[used - 1])) {
        --used;
    }
    return cells.first(used);
}

} // namespace GridText
