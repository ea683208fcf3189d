#pragma once

// Where the screens put their parts on the 80 x 30 grid; rows and columns are 1-based.
namespace Layout {

// The menu entries and the run screen's caption, box and lines start in this column.
inline constexpr int itemColumn = 10;

// Start screen: the menu entries (row 9 stays empty).
inline constexpr int uniqueEntryRow = 6;
inline constexpr int allRecordsEntryRow = 7;
inline constexpr int quitEntryRow = 8;
inline constexpr int helpEntryRow = 10;

} // namespace Layout
