#include "frontend/command_line.h"

#include <algorithm>
#include <array>

namespace CommandLine {
namespace {

constexpr std::string_view usage =
    "Usage: callsieve [LOG | --help | --version]\n"
    "\n"
    "Copies the lines of a station log that record contacts with the stations of a\n"
    "membership list into an output file. Start it in the folder that holds your\n"
    "files: it asks for the log, the list, the output and a mode. A LOG named on the\n"
    "command line (or a log file dropped onto the program) is the first answer.\n"
    "\n"
    "  --help, -h, /?  show this text and exit\n"
    "  --version       show the version and exit\n";

bool asksForHelp(std::string_view argument) {
    constexpr std::array<std::string_view, 3> spellings = {"--help", "-h", "/?"};
    return std::find(spellings.begin(), spellings.end(), argument) != spellings.end();
}

bool isOption(std::string_view argument) {
    return argument.starts_with('-') || asksForHelp(argument);
}

bool namesTheLog(std::span<const std::string_view> arguments) {
    return arguments.size() == 1 && !arguments[0].empty() && !isOption(arguments[0]);
}

} // namespace

std::optional<Answer> answer(std::span<const std::string_view> arguments) {
    if (arguments.empty() || namesTheLog(arguments)) {
        return std::nullopt;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return Answer{0, "CALLSIEVE " CALLSIEVE_VERSION "\n"};
    }
    if (arguments.size() == 1 && asksForHelp(arguments[0])) {
        return Answer{0, std::string(usage)};
    }
    std::string text = "callsieve: not understood:";
    for (const std::string_view argument : arguments) {
        text.append(" ").append(argument);
    }
    text.append("\n\n").append(usage);
    return Answer{2, text, true};
}

std::string logName(std::span<const std::string_view> arguments) {
    return namesTheLog(arguments) ? std::string(arguments[0]) : std::string();
}

} // namespace CommandLine
