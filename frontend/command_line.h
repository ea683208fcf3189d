#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command line: the options that describe the program, or the name of the log, which
// --lines may come before to have every log read as lines.
namespace CommandLine {

struct Answer {
    int exitStatus = 0;
    std::string text;
    bool toStandardError = false;
};

// --version answers with the version and --help (or -h, or /?) with a short usage text, both
// on standard output with status 0; an unknown option, an empty argument or more than one
// argument with the usage on standard error, with status 2. Without arguments, or with one
// that names the log, each of them after --lines or not, there is nothing to answer: the
// program runs.
std::optional<Answer> answer(std::span<const std::string_view> arguments);

// The log's name that the arguments give, which the dialog's first answer starts with: the
// one argument when it is no option; empty otherwise.
std::string logName(std::span<const std::string_view> arguments);

// Whether the program that runs reads every log as lines (--lines).
bool logsAsLines(std::span<const std::string_view> arguments);

} // namespace CommandLine
