#pragma once

#include <string>
#include <string_view>

// The 80 x 30 grid of coloured cells that every screen of the program draws on. There is one
// screen, so its state lives in this module. Positions are 1-based; texts are 8-bit codes shown
// as code page 437 glyphs. Invalid arguments raise ConsoleFailure (failure code 5).
namespace TextScreen {

inline constexpr int rows = 30;
inline constexpr int columns = 80;

struct Cell {
    unsigned char code = ' ';
    unsigned char colour = 0;
};

void setUpScreen(); // first call: blank grid, colour 15, cursor 1,1; later calls: colour 15
void clearScreen();
void setColour(int colour); // colour & 15
void moveCursor(int row, int column);
void writeText(std::string_view text); // no placement rule, no break check
void printText(std::string_view text); // break check, placement rule, writeText
void printNumber(float value);         // break check, formatNumber, placement rule, writeText
void endLine();
std::string charOf(int code);
std::string formatNumber(float value);
void stepBack();
void invertCell();
void restoreScreen();

// Read access to the model (tests, and the terminal backend).
Cell cellAt(int row, int column);
std::string rowText(int row); // the 80 codes of a row
int cursorRow();
int cursorColumn();
bool wrapPending();
int currentColour();

} // namespace TextScreen
