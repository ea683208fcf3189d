/*
 * Translates grid cells into console cells and finds the block that has to be written again when
 * the grid changes.
 */
#include "console/windows/windows_cells.h"

#include <algorithm>
#include <cstddef>

#include "console/windows/wide_glyphs.h"

namespace WindowsCells {

ConsoleCell cellOf(const GridCell& cell) {
    const int colour = cell.colour & 15;
    // Colour 14 inverted gives 240 | 1, or F1 hex.
    const int attributes = cell.inverted ? (15 << 4) | (15 - colour) : colour;
    return {WideGlyphs::glyphOf(cell.code), static_cast<std::uint16_t>(attributes)};
}

std::optional<CellRect> changedRect(const CellGrid& shown, const CellGrid& next) {
    std::optional<CellRect> changed;
    for (int row = 0; row < gridRows; ++row) {
        for (int column = 0; column < gridColumns; ++column) {
            const std::size_t at =
                static_cast<std::size_t>(row) * gridColumns + static_cast<std::size_t>(column);
            if (shown[at] == next[at]) {
                continue;
            }
            if (!changed) {
                changed = CellRect{row, column, row, column};
            }
            changed->left = std::min(changed->left, column);
            changed->right = std::max(changed->right, column);
            // Rows are visited in rising order, so top stays and the latest row is the bottom;
            // columns need both comparisons. Changes at 2,10 and 4,3 give rows 2 to 4, columns 3
            // to 10.
            changed->bottom = row;
        }
    }
    return changed;
}

} // namespace WindowsCells
