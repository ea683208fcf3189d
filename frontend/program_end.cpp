/*
 * Turns the way the session ended into an exit status and ends the process with it.
 */
#include "frontend/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "console/screen.h"

int exitStatus(ProgramEnd end) {
    switch (end) {
    case ProgramEnd::completed:
    case ProgramEnd::quit:
        return 0;
    case ProgramEnd::errorScreen:
        return 1;
    case ProgramEnd::failureReport:
        return 5;
    case ProgramEnd::breakRequest:
        return 130;
    }
    return 1;
}

void endProgram(const ProgramOutcome& outcome) {
    // Restored before anything is printed, so that the report stays on the terminal given back.
    Screen::restoreScreen();
    if (!outcome.report.empty()) {
        std::fprintf(stderr, "%s\n", outcome.report.c_str());
    }
    std::exit(exitStatus(outcome.end));
}
