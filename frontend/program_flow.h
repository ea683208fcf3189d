#pragma once

#include "frontend/program_end.h"

#include <string_view>

// The program's whole life: start screen and menu, help screen, job dialog, run, error screen;
// ends the process through endProgram. The dialog's first answer starts with logName typed;
// with logsAsLines the run reads the log as lines, whatever its format.
[[noreturn]] void runProgram(std::string_view logName = {}, bool logsAsLines = false);

// Everything runProgram does before it ends the process, with the way it ended. Once a job has
// been chosen every failure ends on the error screen; a failure before that ends with a
// one-line report; a break request ends it wherever it comes.
ProgramOutcome runSession(std::string_view logName = {}, bool logsAsLines = false);
