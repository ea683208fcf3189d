#pragma once

#include <string>
#include <string_view>

// The screen as the program's screens use it: the grid model on the console. It takes the
// console over and gives it back, checks for a break before each print and hands the
// grid's changes to the console.
namespace Screen {

// Takes the console over unless already done (waiting while the window is too small), then
// establishes the grid.
void setUpScreen();
// Shows the grid a last time and gives the console back; idempotent.
void restoreScreen();
// The one-character text of a code page 437 code, 0 to 255, for printText.
std::string charOf(int code);
void printText(std::string_view text); // break check, placement rule, text
void printNumber(double value);        // break check, formatted number as printText
// During long work between prints: ends the program (BreakRequest) when a signal, the console
// or a break (Ctrl+C) asks for it, and shows the changes that the output pacing held back once
// they are due. Cheap; call it often.
void heartbeat();

} // namespace Screen
