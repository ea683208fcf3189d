#include "frontend/command_line.h"

namespace CommandLine {
namespace {

constexpr std::string_view usage =
    "Usage: callsieve [--help | --version]\n"
    "\n"
    "Copies the lines of a station log that record contacts with the stations of a\n"
    "membership list into an output file. Start it without arguments in the folder\n"
    "that holds your files: it asks for the log, the list, the output and a mode.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

} // namespace

std::optional<Answer> answer(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return Answer{0, "CALLSIEVE " CALLSIEVE_VERSION "\n"};
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        return Answer{0, std::string(usage)};
    }
    std::string text = "callsieve: not understood:";
    for (const std::string_view argument : arguments) {
        text.append(" ").append(argument);
    }
    text.append("\n\n").append(usage);
    return Answer{2, text, true};
}

} // namespace CommandLine
