#pragma once

#include <string>
#include <string_view>

// The line entry: a typed answer, echoed on the grid with a block cursor.
namespace LineEntry {

// Writes prompt and reads a line of up to 255 characters until Enter: Backspace and Left erase
// one, ESC erases all. Returns the line's answerField. Ctrl+C ends the wait (BreakRequest). The
// line starts with typed as if the user had typed it.
std::string readAnswer(std::string_view prompt, std::string_view typed = {});

// The answer field of a typed line: leading spaces, tabs and line feeds skipped; then the text
// between a leading double quote and the next one, or else the text up to the first comma.
std::string answerField(std::string_view line);

} // namespace LineEntry
