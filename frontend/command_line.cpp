#include "frontend/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace CommandLine {
namespace {

// A command line that cannot be run, with what is wrong with it.
struct UsageError {
    std::string message;
};

// One option of the command line. A job is one of the runs' kinds, of which one may be given;
// a file names one of the job's files; a setting changes how a job runs, and may be given
// for the full screen too when it is not onlyWithoutScreen.
struct Option {
    enum class Kind { file, job, setting };

    std::string_view name;
    std::string_view valueName; // in the usage; empty: the option takes no value
    Kind kind;
    bool onlyWithoutScreen;
    void (*take)(Request& request, const ProgramArgument& value);
    std::string_view help;
};

void giveLog(Request& request, const ProgramArgument& name) {
    if (!request.log.text.empty()) {
        throw UsageError{"more than one log: " + request.log.text + " and " + name.text};
    }
    request.log = name;
}

void giveJob(Request& request, MenuChoice job) {
    request.job = job;
}

using Kind = Option::Kind;

// One row an option, in the order of the usage text.
constexpr auto options = std::to_array<Option>({
    {"--log", "LOG", Kind::file, false, [](Request& r, const ProgramArgument& v) { giveLog(r, v); },
     "the log to read (or LOG alone)"},
    {"--list", "LIST", Kind::file, true, [](Request& r, const ProgramArgument& v) { r.list = v; },
     "the membership list"},
    {"--output", "OUT", Kind::file, true,
     [](Request& r, const ProgramArgument& v) { r.output = v; },
     "the output file; - writes the records to standard output"},
    {"--all", "", Kind::job, true,
     [](Request& r, const ProgramArgument&) { giveJob(r, MenuChoice::allRecords); },
     "every contact with a member (F2; the default)"},
    {"--first", "", Kind::job, true,
     [](Request& r, const ProgramArgument&) { giveJob(r, MenuChoice::unique); },
     "the first contact with each member (F1)"},
    {"--per-band", "", Kind::job, true,
     [](Request& r, const ProgramArgument&) { giveJob(r, MenuChoice::perBand); },
     "the first contact with each member on each band (F3)"},
    {"--per-band-mode", "", Kind::job, true,
     [](Request& r, const ProgramArgument&) { giveJob(r, MenuChoice::perBandMode); },
     "the same on each band in each mode (F4)"},
    {"--summary", "", Kind::job, true,
     [](Request& r, const ProgramArgument&) { giveJob(r, MenuChoice::summary); },
     "a table of the members worked and not worked (F5)"},
    {"--mode", "TEXT", Kind::setting, true,
     [](Request& r, const ProgramArgument& v) { r.settings.modeFilter = v.text; },
     "only the contacts in this mode"},
    {"--lines", "", Kind::setting, false,
     [](Request& r, const ProgramArgument&) { r.settings.logsAsLines = true; },
     "read every log as lines of text, whatever its format"},
    {"--list-as-calls", "", Kind::setting, false,
     [](Request& r, const ProgramArgument&) { r.settings.listAsCalls = true; },
     "read the list as one callsign a line, whatever its layout"},
    {"--any-date", "", Kind::setting, false,
     [](Request& r, const ProgramArgument&) { r.settings.anyDate = true; },
     "count contacts outside the members' dates too"},
    {"--quiet", "", Kind::setting, true, [](Request& r, const ProgramArgument&) { r.quiet = true; },
     "no progress line on standard error"},
});

constexpr std::array<std::string_view, 3> helpSpellings = {"--help", "-h", "/?"};
constexpr std::string_view versionOption = "--version";

bool asksForHelp(std::string_view argument) {
    return std::find(helpSpellings.begin(), helpSpellings.end(), argument) != helpSpellings.end();
}

const Option* optionNamed(std::string_view name) {
    const auto row = std::find_if(options.begin(), options.end(),
                                  [&](const Option& o) { return o.name == name; });
    return row == options.end() ? nullptr : &*row;
}

// "[--mode TEXT] [--lines] ..." for the settings that the given form takes.
std::string settingsOf(bool withoutScreen) {
    std::string text;
    for (const Option& option : options) {
        if (option.kind == Kind::setting && (withoutScreen || !option.onlyWithoutScreen)) {
            text.append(" [").append(option.name);
            if (!option.valueName.empty()) {
                text.append(" ").append(option.valueName);
            }
            text.append("]");
        }
    }
    return text;
}

// The words after the program's name, broken before an option where the line would pass 79
// columns, the next lines indented under the first word.
std::string formLines(std::string_view lead, std::string_view words) {
    constexpr std::size_t width = 79;
    const std::string indent(lead.size(), ' ');
    std::string text(lead);
    std::size_t lineStart = 0;
    while (!words.empty()) {
        std::size_t next = words.find(" [", 1);
        next = next == std::string_view::npos ? words.size() : next;
        if (text.size() - lineStart + next > width && text.size() > lineStart + lead.size()) {
            text.append("\n");
            lineStart = text.size();
            text.append(indent);
            words.remove_prefix(1); // the blank before the option
            --next;
        }
        text.append(words.substr(0, next));
        words.remove_prefix(next);
    }
    return text + "\n";
}

std::string forms() {
    std::string jobs;
    for (const Option& option : options) {
        if (option.kind == Kind::job) {
            jobs.append(jobs.empty() ? "" : " | ").append(option.name);
        }
    }
    return formLines("Usage: callsieve", settingsOf(false) + " [LOG]") +
           formLines("       callsieve",
                     " [--log] LOG --list LIST --output OUT [JOB]" + settingsOf(true)) +
           formLines("       JOB:", " " + jobs) + "       callsieve --help | --version\n";
}

std::string optionLines(Kind kind) {
    std::string text;
    for (const Option& option : options) {
        if (option.kind != kind) {
            continue;
        }
        std::string shown = "  " + std::string(option.name);
        if (!option.valueName.empty()) {
            shown.append(" ").append(option.valueName);
        }
        shown.resize(std::max<std::size_t>(shown.size() + 1, 20), ' ');
        text.append(shown).append(option.help).append("\n");
    }
    return text;
}

std::string usage() {
    return forms() +
           "\n"
           "Copies the contacts of a station log with the stations of a membership list\n"
           "into an output file. Started without --list and --output, it runs in the full\n"
           "screen: start it in the folder that holds your files, and it asks for the log,\n"
           "the list, the output and a mode. A LOG named on the command line (or a log\n"
           "file dropped onto the program) is the first answer.\n"
           "\n"
           "Given --list and --output, it runs the job without the screen and ends: the\n"
           "output is the one the full screen writes for the same answers, the lines of\n"
           "the final screen go to standard output (to standard error with --output -),\n"
           "errors to standard error, and the exit status is that of the full screen.\n"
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
           "The list's layout is told from its first lines: one callsign a line, or a\n"
           "roster whose lines split into fields on , ; | or a tab, with a header naming\n"
           "its call column (call, callsign, rufzeichen; nr or member_id for the number,\n"
           "ccnr for other calls, from and to for dates) or a column that holds callsigns\n"
           "in most rows. Rows of one number are one member with all its calls; marks\n"
           "such as /SK are taken off; a roster's calls match in upper case. UTF-16 text\n"
           "is read as text; a spreadsheet's own file (.xlsx) is refused.\n"
           "\n"
           "The jobs: every contact with a member (F2), the first with each member (F1),\n"
           "the first on each band (F3) or on each band in each mode (F4), which need an\n"
           "ADIF or Cabrillo log (BAND, or the band of FREQ; the Cabrillo frequency), and\n"
           "a tab-separated table of the members worked and not worked (F5): call,\n"
           "number, records, first date, bands and modes. A roster's membership dates\n"
           "hold for every job on ADIF and Cabrillo logs: a contact counts for a member\n"
           "only within them, both days included (--any-date counts every contact).\n"
           "\n"
           "Files:\n" +
           optionLines(Kind::file) + "Jobs (one of them):\n" + optionLines(Kind::job) +
           "Settings:\n" + optionLines(Kind::setting) +
           "  --help, -h, /?    show this text and exit\n"
           "  --version         show the version and exit\n";
}

// Takes the option at arguments[at] and its value; returns the index of the last argument it
// used.
std::size_t takeOption(std::span<const ProgramArgument> arguments, std::size_t at, Request& request,
                       std::vector<const Option*>& given) {
    const std::string_view argument = arguments[at].text;
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = optionNamed(name);
    if (option == nullptr) {
        throw UsageError{"unknown option " + std::string(argument)};
    }
    if (std::find(given.begin(), given.end(), option) != given.end()) {
        throw UsageError{std::string(name) + " is given twice"};
    }
    if (option->kind == Kind::job) {
        const auto job = std::find_if(given.begin(), given.end(),
                                      [](const Option* o) { return o->kind == Kind::job; });
        if (job != given.end()) {
            throw UsageError{std::string((*job)->name) + " and " + std::string(name) +
                             " are two jobs: give one"};
        }
    }
    given.push_back(option);
    std::string_view value;
    std::size_t last = at;
    if (option->valueName.empty()) {
        if (equals != std::string_view::npos) {
            throw UsageError{std::string(name) + " takes no value"};
        }
    } else if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
    } else if (at + 1 < arguments.size() && optionNamed(arguments[at + 1].text) == nullptr) {
        last = at + 1;
        value = arguments[last].text;
    } else {
        throw UsageError{std::string(name) + " needs a value (" + std::string(option->valueName) +
                         ")"};
    }
    option->take(request, {std::string(value), arguments[last].showable});
    return last;
}

// What the options given ask of each other.
void checkTogether(const Request& request, const std::vector<const Option*>& given) {
    if (request.list.has_value() != request.output.has_value()) {
        throw UsageError{request.list ? "--list needs --output" : "--output needs --list"};
    }
    if (request.runsWithoutScreen()) {
        if (request.log.text.empty()) {
            throw UsageError{"--list and --output need a log: --log LOG, or LOG"};
        }
        return;
    }
    for (const Option* option : given) {
        if (option->onlyWithoutScreen) {
            throw UsageError{std::string(option->name) + " needs --list and --output"};
        }
    }
}

Request requestOf(std::span<const ProgramArgument> arguments) {
    Request request;
    std::vector<const Option*> given;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at].text;
        if (argument.empty()) {
            throw UsageError{"an empty argument"};
        }
        if (asksForHelp(argument) || argument == versionOption) {
            throw UsageError{std::string(argument) + " stands alone"};
        }
        if (argument.starts_with('-')) {
            at = takeOption(arguments, at, request, given);
        } else {
            giveLog(request, arguments[at]);
        }
    }
    checkTogether(request, given);
    return request;
}

} // namespace

std::variant<Answer, Request> read(std::span<const ProgramArgument> arguments) {
    if (arguments.size() == 1 && arguments[0].text == versionOption) {
        return Answer{0, "CALLSIEVE " CALLSIEVE_VERSION "\n"};
    }
    if (arguments.size() == 1 && asksForHelp(arguments[0].text)) {
        return Answer{0, usage()};
    }
    try {
        return requestOf(arguments);
    } catch (const UsageError& error) {
        return Answer{
            2, "callsieve: " + error.message + "\n" + forms() + "Try callsieve --help for more.\n",
            true};
    }
}

} // namespace CommandLine
