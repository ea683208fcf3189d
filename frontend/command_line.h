#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "extract/extraction_job.h"
#include "frontend/menu_choice.h"
#include "frontend/program_arguments.h"

// The command line: the options that describe the program, a job to run without the screen,
// or the name of the log that the full screen's dialog starts with.
namespace CommandLine {

// A text the program prints in place of running.
struct Answer {
    int exitStatus = 0;
    std::string text;
    bool toStandardError = false;
};

// What the program runs. With --list and --output, the job without the screen; else the full
// screen, with the log as the dialog's first answer.
struct Request {
    ProgramArgument log; // --log LOG, or the one argument that is no option; empty: none
    std::optional<ProgramArgument> list;
    std::optional<ProgramArgument> output;
    MenuChoice job = MenuChoice::allRecords;
    // The settings of the job that the command line gives (the mode, how the log and the list
    // are read); its names stay empty.
    ExtractionJob settings;
    bool quiet = false;

    bool runsWithoutScreen() const { return list.has_value(); }
};

// --version answers with the version and --help (or -h, or /?) with the usage text, each when
// it is the only argument, on standard output with status 0. A usage error (an unknown option,
// an option given twice or without its value, two jobs, more than one log, --list without
// --output or the other way round, an option of the run without the screen given for the full
// screen) answers with what is wrong and the usage's forms on standard error, with status 2.
// Every other command line is a request.
std::variant<Answer, Request> read(std::span<const ProgramArgument> arguments);

} // namespace CommandLine
