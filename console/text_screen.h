#pragma once

#include <string>
#include <string_view>

#include "console/console_port.h"

// The 80 x 30 grid of coloured cells that every screen of the program draws on: the cells, the
// cursor, the colour and the placement rules, nothing else. There is one screen, so its state
// lives in this module. Positions are 1-based; texts are 8-bit codes shown as code page 437
// glyphs. Invalid arguments raise ConsoleFailure (failure code 5).
namespace TextScreen {

inline constexpr int rows = gridRows;
inline constexpr int columns = gridColumns;

struct Cell {
    unsigned char code = ' ';
    unsigned char colour = 0;
};

void establish(); // first call: blank grid, colour 15, cursor 1,1; later calls: colour 15
void clearScreen();
void setColour(int colour); // colour & 15
void moveCursor(int row, int column);
void writeText(std::string_view text); // no placement rule
// The item placement rule: an item that does not fit into the rest of the row, but would fit
// into a row of its own, starts on the next row.
void placeItem(std::size_t length);
void endLine();
void stepBack();
void invertCell();

Cell cellAt(int row, int column);
std::string rowText(int row); // the 80 codes of a row
int cursorRow();
int cursorColumn();
bool wrapPending();
int currentColour();
// Every cell with its block-cursor state, as the console presents it.
const CellGrid& grid();
// Back to the state before the first establish (tests).
void resetModel();

} // namespace TextScreen
