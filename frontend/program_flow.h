#pragma once

#include "frontend/program_end.h"

#include <string_view>

// The program's whole life: start screen and menu, help screen, job dialog, run, error screen;
// ends the process through endProgram. The dialog's first answer starts with logName typed.
[[noreturn]] void runProgram(std::string_view logName = {});

// Everything runProgram does before it ends the process, with the way it ended. Once a job has
// been chosen every failure ends on the error screen; a failure before that ends with a
// one-line report; a break request ends it wherever it comes.
ProgramOutcome runSession(std::string_view logName = {});
