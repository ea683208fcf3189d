#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command line: the program takes no arguments but the two that describe it.
namespace CommandLine {

struct Answer {
    int exitStatus = 0;
    std::string text;
    bool toStandardError = false;
};

// --version answers with the version and --help with a short usage text, both on standard
// output with status 0; any other argument with the usage on standard error, with status 2.
// Without arguments there is nothing to answer: the program runs.
std::optional<Answer> answer(std::span<const std::string_view> arguments);

} // namespace CommandLine
