#pragma once

// Where the screens put their parts on the 80 x 30 grid; rows and columns are 1-based.
namespace Layout {

// The menu entries and the run screen's caption, box and lines start in this column.
inline constexpr int itemColumn = 10;

// Start screen: the menu entries (row 12 stays empty).
inline constexpr int uniqueEntryRow = 6;
inline constexpr int allRecordsEntryRow = 7;
inline constexpr int perBandEntryRow = 8;
inline constexpr int perBandModeEntryRow = 9;
inline constexpr int summaryEntryRow = 10;
inline constexpr int quitEntryRow = 11;
inline constexpr int helpEntryRow = 13;

} // namespace Layout
