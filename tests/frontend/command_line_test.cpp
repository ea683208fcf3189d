#include "frontend/command_line.h"

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace {

using CommandLine::Answer;
using CommandLine::Request;

std::variant<Answer, Request> read(const std::vector<std::string>& texts) {
    std::vector<ProgramArgument> arguments;
    for (const std::string& text : texts) {
        arguments.push_back({text});
    }
    return CommandLine::read(arguments);
}

// The options that the usage text must name: every row of the table.
const std::vector<std::string> optionNames = {
    "--log",           "--list",          "--output",  "--all",  "--first",
    "--per-band",      "--per-band-mode", "--summary", "--mode", "--lines",
    "--list-as-calls", "--any-date",      "--quiet"};

struct RequestCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string log;
    std::optional<std::string> list;
    std::optional<std::string> output;
    std::string mode;
    MenuChoice job;
    bool logsAsLines;
    bool quiet;
    bool listAsCalls = false;
};

void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << c.name;
}

class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, GiveTheRunAndItsFiles) {
    const RequestCase& c = GetParam();
    const auto asked = read(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Request>(asked)) << std::get<Answer>(asked).text;
    const Request& request = std::get<Request>(asked);
    EXPECT_EQ(request.log.text, c.log);
    EXPECT_TRUE(request.log.showable);
    EXPECT_EQ(request.list ? std::optional(request.list->text) : std::nullopt, c.list);
    EXPECT_EQ(request.output ? std::optional(request.output->text) : std::nullopt, c.output);
    EXPECT_EQ(request.runsWithoutScreen(), c.list.has_value());
    EXPECT_EQ(request.settings.modeFilter, c.mode);
    EXPECT_EQ(request.job, c.job);
    EXPECT_EQ(request.settings.logsAsLines, c.logsAsLines);
    EXPECT_EQ(request.settings.listAsCalls, c.listAsCalls);
    EXPECT_EQ(request.quiet, c.quiet);
    EXPECT_EQ(request.settings.logName + request.settings.listName + request.settings.outName, "");
}

constexpr MenuChoice all = MenuChoice::allRecords;
constexpr MenuChoice first = MenuChoice::unique;

INSTANTIATE_TEST_SUITE_P(
    Arguments, Requests,
    ::testing::Values(
        // The full screen.
        RequestCase{"nothing", {}, "", {}, {}, "", all, false, false},
        RequestCase{"a log", {"mylog.adi"}, "mylog.adi", {}, {}, "", all, false, false},
        RequestCase{"a windows path",
                    {"C:\\Logs\\my log.txt"},
                    "C:\\Logs\\my log.txt",
                    {},
                    {},
                    "",
                    all,
                    false,
                    false},
        RequestCase{"lines", {"--lines"}, "", {}, {}, "", all, true, false},
        RequestCase{
            "lines and a log", {"--lines", "mylog.adi"}, "mylog.adi", {}, {}, "", all, true, false},
        RequestCase{
            "a log and lines", {"mylog.adi", "--lines"}, "mylog.adi", {}, {}, "", all, true, false},
        RequestCase{"a list read as calls and a log",
                    {"--list-as-calls", "mylog.adi"},
                    "mylog.adi",
                    {},
                    {},
                    "",
                    all,
                    false,
                    false,
                    true},
        RequestCase{"the log as an option",
                    {"--log", "mylog.adi"},
                    "mylog.adi",
                    {},
                    {},
                    "",
                    all,
                    false,
                    false},
        // Without the screen.
        RequestCase{"a job with the default",
                    {"--log", "log.txt", "--list", "members.txt", "--output", "out.txt"},
                    "log.txt",
                    "members.txt",
                    "out.txt",
                    "",
                    all,
                    false,
                    false},
        RequestCase{"the log alone and every setting",
                    {"--first", "--list", "m.txt", "log.cbr", "--output", "o.cbr", "--mode", "CW",
                     "--lines", "--quiet"},
                    "log.cbr",
                    "m.txt",
                    "o.cbr",
                    "CW",
                    first,
                    true,
                    true},
        RequestCase{"values after equals signs",
                    {"--log=log.txt", "--list=m.txt", "--output=o.txt", "--mode="},
                    "log.txt",
                    "m.txt",
                    "o.txt",
                    "",
                    all,
                    false,
                    false},
        RequestCase{"names as given, commas and blanks and dashes included",
                    {"--log", " my, log", "--list", "-m-", "--output", "-", "--mode", "a,b"},
                    " my, log",
                    "-m-",
                    "-",
                    "a,b",
                    all,
                    false,
                    false},
        RequestCase{"all named",
                    {"x", "--list", "m", "--output", "o", "--all"},
                    "x",
                    "m",
                    "o",
                    "",
                    all,
                    false,
                    false},
        RequestCase{"the list read as calls",
                    {"x", "--list", "m", "--list-as-calls", "--output", "o"},
                    "x",
                    "m",
                    "o",
                    "",
                    all,
                    false,
                    false,
                    true}),
    [](const auto& info) { return caseName(info.param.name); });

struct UsageCase {
    std::vector<std::string> arguments;
    std::string message; // the first line, after "callsieve: "
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.message;
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatIsWrongAndTheFormsOnStandardErrorWithStatusTwo) {
    const auto asked = read(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<Answer>(asked));
    const Answer& answer = std::get<Answer>(asked);
    EXPECT_EQ(answer.exitStatus, 2);
    EXPECT_TRUE(answer.toStandardError);
    EXPECT_TRUE(answer.text.starts_with("callsieve: " + GetParam().message + "\nUsage: "))
        << answer.text;
    for (const std::string& name : optionNames) {
        EXPECT_NE(answer.text.find(name), std::string::npos) << name;
    }
}

const std::vector<std::string> aJob = {"--log", "l", "--list", "m", "--output", "o"};

std::vector<std::string> aJobAnd(std::vector<std::string> more) {
    std::vector<std::string> arguments = aJob;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrors,
    ::testing::Values(
        UsageCase{{"-v"}, "unknown option -v"},
        UsageCase{{"--VERSION"}, "unknown option --VERSION"}, UsageCase{{"-"}, "unknown option -"},
        UsageCase{{"--LINES"}, "unknown option --LINES"},
        UsageCase{aJobAnd({"--unique"}), "unknown option --unique"},
        UsageCase{{""}, "an empty argument"},
        UsageCase{{"--help", "--version"}, "--help stands alone"},
        UsageCase{{"--lines", "/?"}, "/? stands alone"},
        UsageCase{{"--version", "log.txt"}, "--version stands alone"},
        UsageCase{{"log.txt", "members.txt"}, "more than one log: log.txt and members.txt"},
        UsageCase{aJobAnd({"log2"}), "more than one log: l and log2"},
        UsageCase{{"--lines", "--lines"}, "--lines is given twice"},
        UsageCase{aJobAnd({"--list", "n"}), "--list is given twice"},
        UsageCase{aJobAnd({"--mode", "CW", "--mode=FT8"}), "--mode is given twice"},
        UsageCase{aJobAnd({"--first", "--all"}), "--first and --all are two jobs: give one"},
        UsageCase{aJobAnd({"--summary", "--per-band"}),
                  "--summary and --per-band are two jobs: give one"},
        UsageCase{{"l", "--per-band-mode"}, "--per-band-mode needs --list and --output"},
        UsageCase{aJobAnd({"--mode"}), "--mode needs a value (TEXT)"},
        UsageCase{{"--log", "l", "--list", "--output", "o"}, "--list needs a value (LIST)"},
        UsageCase{aJobAnd({"--quiet=yes"}), "--quiet takes no value"},
        UsageCase{{"--log", "l", "--list", "m"}, "--list needs --output"},
        UsageCase{{"l", "--output", "o"}, "--output needs --list"},
        UsageCase{{"--list", "m", "--output", "o"},
                  "--list and --output need a log: --log LOG, or LOG"},
        UsageCase{{"l", "--first"}, "--first needs --list and --output"},
        UsageCase{{"--mode", "CW"}, "--mode needs --list and --output"},
        UsageCase{{"--quiet", "l"}, "--quiet needs --list and --output"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, EachJobOptionIsItsMenuKey) {
    const std::vector<std::pair<std::string, MenuChoice>> jobs = {
        {"--all", MenuChoice::allRecords},   {"--first", MenuChoice::unique},
        {"--per-band", MenuChoice::perBand}, {"--per-band-mode", MenuChoice::perBandMode},
        {"--summary", MenuChoice::summary},
    };
    for (const auto& [option, choice] : jobs) {
        const auto asked = read(aJobAnd({option}));
        ASSERT_TRUE(std::holds_alternative<Request>(asked)) << option;
        EXPECT_EQ(std::get<Request>(asked).job, choice) << option;
    }
}

// Settings that the full screen takes as well, each into its field of the job.
TEST(CommandLine, AnyDateIsASettingOfBothForms) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--any-date"}, aJobAnd({"--any-date", "--summary"})}) {
        const auto asked = read(arguments);
        ASSERT_TRUE(std::holds_alternative<Request>(asked));
        EXPECT_TRUE(std::get<Request>(asked).settings.anyDate);
    }
    EXPECT_FALSE(std::get<Request>(read(aJob)).settings.anyDate);
}

TEST(CommandLine, VersionGoesToStandardOutputWithStatusZero) {
    const auto asked = read({"--version"});
    ASSERT_TRUE(std::holds_alternative<Answer>(asked));
    const Answer& version = std::get<Answer>(asked);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.text, "CALLSIEVE 1.00\n");
    EXPECT_FALSE(version.toStandardError);
}

TEST(CommandLine, EachSpellingOfHelpShowsBothFormsAndEveryOption) {
    for (const std::string spelling : {"--help", "-h", "/?"}) {
        const auto asked = read({spelling});
        ASSERT_TRUE(std::holds_alternative<Answer>(asked)) << spelling;
        const Answer& help = std::get<Answer>(asked);
        EXPECT_EQ(help.exitStatus, 0) << spelling;
        EXPECT_FALSE(help.toStandardError) << spelling;
        EXPECT_TRUE(help.text.starts_with(
            "Usage: callsieve [--lines] [--list-as-calls] [--any-date] [LOG]\n"
            "       callsieve [--log] LOG --list LIST --output OUT"))
            << help.text;
        for (const std::string& name : optionNames) {
            EXPECT_NE(help.text.find("\n  " + name + " "), std::string::npos) << name;
        }
        std::size_t lineStart = 0;
        while (lineStart < help.text.size()) {
            const std::size_t end = help.text.find('\n', lineStart);
            EXPECT_LE(end - lineStart, 79U) << help.text.substr(lineStart, end - lineStart);
            lineStart = end + 1;
        }
    }
}

TEST(CommandLine, HelpSaysWhatIsRecognisedAndHowItIsMatched) {
    const std::string text = std::get<Answer>(read({"--help"})).text;
    for (const char* said : {"ADIF", "CALL field", "MODE or SUBMODE", "Cabrillo", "QSO: line",
                             "after the sent call", "capital letter follows"}) {
        EXPECT_NE(text.find(said), std::string::npos) << said;
    }
}

// On Windows a name that code page 437 cannot hold comes with showable false; the flag travels
// with the name to the run, which refuses it by the name's role.
TEST(CommandLine, EachNameKeepsWhetherItCanBeShown) {
    const std::vector<ProgramArgument> arguments = {
        {"--log", true}, {"l?g", false}, {"--list", true}, {"m", true}, {"--output=?", false}};
    const auto asked = CommandLine::read(arguments);
    ASSERT_TRUE(std::holds_alternative<Request>(asked));
    const Request& request = std::get<Request>(asked);
    EXPECT_FALSE(request.log.showable);
    EXPECT_TRUE(request.list->showable);
    EXPECT_FALSE(request.output->showable);
}

} // namespace
