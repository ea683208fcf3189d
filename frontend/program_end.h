#pragma once

#include <string>

// How the program ends; see exitStatus for the status of each.
enum class ProgramEnd { completed, quit, errorScreen, breakRequest, failureReport };

struct ProgramOutcome {
    ProgramEnd end = ProgramEnd::completed;
    std::string report; // the one-line report printed after the terminal is given back
};

// 0 after a completed run or ESC, 1 after the error screen, 5 after the one-line report,
// 130 after a break request.
int exitStatus(ProgramEnd end);

// Gives the terminal back with the last screen left readable, prints the report if there is
// one and ends the process. Files need no closing here: the run owns them and closes them as
// it returns or unwinds.
[[noreturn]] void endProgram(const ProgramOutcome& outcome);
