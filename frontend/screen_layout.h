#pragma once

// Where the screens put their parts on the 80 x 30 grid; rows and columns are 1-based.
namespace Layout {

// The menu entries and the run screen's lines start in this column.
inline constexpr int itemColumn = 10;

// Start screen: the menu entries (row 9 stays empty).
inline constexpr int uniqueEntryRow = 6;
inline constexpr int allRecordsEntryRow = 7;
inline constexpr int quitEntryRow = 8;
inline constexpr int helpEntryRow = 10;

// Run screen: the caption, the box around the bar with the scale beneath it, the status lines.
inline constexpr int captionRow = 9;
inline constexpr int boxTopRow = 10;
inline constexpr int barRow = 11;
inline constexpr int boxBottomRow = 12;
inline constexpr int scaleRow = 13;
inline constexpr int processingRow = 15; // and, at the end, the final count
inline constexpr int foundRow = 16;
inline constexpr int boxLeftColumn = itemColumn;
inline constexpr int boxRightColumn = 53;

} // namespace Layout
