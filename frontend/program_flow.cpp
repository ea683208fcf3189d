#include "frontend/program_flow.h"

#include <exception>

#include "console/console_failure.h"
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "frontend/cause_line.h"
#include "frontend/error_kinds.h"
#include "frontend/error_screen.h"
#include "frontend/help_screen.h"
#include "frontend/job_dialog.h"
#include "frontend/progress_panel.h"
#include "frontend/start_screen.h"
#include "frontend/window_hold.h"

namespace {

// Start screen and menu, with the help screen and a fresh start after it, until a job or ESC
// is chosen.
MenuChoice takeMenuChoice() {
    for (;;) {
        drawStartScreen();
        const MenuChoice choice = waitMenuChoice();
        if (choice != MenuChoice::help) {
            return choice;
        }
        showHelpScreen();
    }
}

// The dialog and the run, with the error route armed: every failure ends on the error screen.
ProgramEnd runJob(MenuChoice choice, const ProgramArgument& log, const ExtractionJob& settings) {
    try {
        const ExtractionJob job = runJobDialog(choice, log, settings);
        ProgressPanel panel(job);
        runExtraction(job, &panel);
        return ProgramEnd::completed;
    } catch (const LineFileError& failure) {
        showErrorScreen(errorKindOf(failure.cause()), causeLine(failure.cause()));
        return ProgramEnd::errorScreen;
    } catch (const std::exception& failure) {
        showErrorScreen(otherFailure, failure.what());
        return ProgramEnd::errorScreen;
    }
}

ProgramOutcome failureReport(const std::string& failure, const std::exception& reason) {
    return {ProgramEnd::failureReport, "callsieve: " + failure + ": " + reason.what()};
}

} // namespace

ProgramOutcome runSession(const ProgramArgument& log, const ExtractionJob& settings) {
    try {
        MenuChoice choice;
        try {
            choice = takeMenuChoice();
        } catch (const ConsoleFailure& reason) {
            return failureReport("failure code " + std::to_string(ConsoleFailure::code), reason);
        } catch (const std::exception& reason) {
            return failureReport("failure", reason);
        }
        if (choice == MenuChoice::quit) {
            return {ProgramEnd::quit, {}};
        }
        const ProgramEnd end = runJob(choice, log, settings);
        keepWindowForReading();
        return {end, {}};
    } catch (const BreakRequest&) {
        return {ProgramEnd::breakRequest, {}};
    }
}

void runProgram(const ProgramArgument& log, const ExtractionJob& settings) {
    endProgram(runSession(log, settings));
}
