#include "frontend/command_line.h"

#include <algorithm>
#include <array>

namespace CommandLine {
namespace {

constexpr std::string_view usage =
    "Usage: callsieve [--lines] [LOG] | --help | --version\n"
    "\n"
    "Copies the contacts of a station log with the stations of a membership list\n"
    "into an output file. Start it in the folder that holds your files: it asks for\n"
    "the log, the list, the output and a mode. A LOG named on the command line (or a\n"
    "log file dropped onto the program) is the first answer.\n"
    "\n"
    "The log's format is told from its first bytes:\n"
    "  ADIF (.adi)  a contact is a record; it matches a member when its CALL field,\n"
    "               or a part of it between slashes (EA8/Q1AB/P), is the member,\n"
    "               in any case; a mode matches the MODE or SUBMODE field. The\n"
    "               output is ADIF: the log's header, then the records.\n"
    "  Cabrillo     a contact is a QSO: line; it matches a member in the fields\n"
    "               after the sent call, as in ADIF; a mode matches the mode field.\n"
    "               The output keeps the lines before and after the QSO lines.\n"
    "  other text   a contact is a line; a member matches where it stands unless\n"
    "               a capital letter follows it or \"via \" stands before it; a mode\n"
    "               matches anywhere in the line, in the case typed.\n"
    "\n"
    "  --lines         read every log as lines of text, whatever its format\n"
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

// The arguments after a first --lines.
std::span<const std::string_view> afterLines(std::span<const std::string_view> arguments) {
    return !arguments.empty() && arguments[0] == "--lines" ? arguments.subspan(1) : arguments;
}

} // namespace

std::optional<Answer> answer(std::span<const std::string_view> arguments) {
    const std::span<const std::string_view> run = afterLines(arguments);
    if (run.empty() || namesTheLog(run)) {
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
    const std::span<const std::string_view> run = afterLines(arguments);
    return namesTheLog(run) ? std::string(run[0]) : std::string();
}

bool logsAsLines(std::span<const std::string_view> arguments) {
    return afterLines(arguments).size() < arguments.size();
}

} // namespace CommandLine
