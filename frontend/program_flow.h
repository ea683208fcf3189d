#pragma once

#include "extract/extraction_job.h"
#include "frontend/program_arguments.h"
#include "frontend/program_end.h"

// The program's whole life: start screen and menu, help screen, job dialog, run, error screen;
// ends the process through endProgram. The dialog's first answer starts with the log named on
// the command line; the job has the settings given there (how the log and the list are read).
// Where the console's window closes with the program, the last screen of a job waits for a key.
[[noreturn]] void runProgram(const ProgramArgument& log = {}, const ExtractionJob& settings = {});

// Everything runProgram does before it ends the process, with the way it ended. Once a job has
// been chosen every failure ends on the error screen; a failure before that ends with a
// one-line report; a break request ends it wherever it comes.
ProgramOutcome runSession(const ProgramArgument& log = {}, const ExtractionJob& settings = {});
