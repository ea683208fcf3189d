#include "frontend/command_line.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using CommandLine::Answer;

std::optional<Answer> answer(const std::vector<std::string_view>& arguments) {
    return CommandLine::answer(arguments);
}

bool isUsage(const std::string& text) {
    return text.find("Usage: callsieve [--lines] [LOG] | --help | --version\n") !=
               std::string::npos &&
           text.find("--lines         read every log as lines") != std::string::npos &&
           text.find("--version       show the version") != std::string::npos;
}

struct RunCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string logName; // the dialog's first answer starts with it
    bool logsAsLines;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class Runs : public ::testing::TestWithParam<RunCase> {};

TEST_P(Runs, WithNothingToAnswerAndTheLogNameGiven) {
    EXPECT_FALSE(answer(GetParam().arguments).has_value());
    EXPECT_EQ(CommandLine::logName(GetParam().arguments), GetParam().logName);
    EXPECT_EQ(CommandLine::logsAsLines(GetParam().arguments), GetParam().logsAsLines);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Runs,
    ::testing::Values(
        RunCase{"none", {}, "", false}, RunCase{"aName", {"mylog.adi"}, "mylog.adi", false},
        RunCase{"aWindowsPath", {"C:\\Logs\\my log.txt"}, "C:\\Logs\\my log.txt", false},
        RunCase{"aPathFromTheRoot", {"/home/q1ab/log.txt"}, "/home/q1ab/log.txt", false},
        RunCase{"lines", {"--lines"}, "", true},
        RunCase{"linesAndAName", {"--lines", "mylog.adi"}, "mylog.adi", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, VersionGoesToStandardOutputWithStatusZero) {
    const std::optional<Answer> version = answer({"--version"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->exitStatus, 0);
    EXPECT_EQ(version->text, "CALLSIEVE 1.00\n");
    EXPECT_FALSE(version->toStandardError);
}

TEST(CommandLine, EachSpellingOfHelpGivesTheUsageOnStandardOutputWithStatusZero) {
    for (const std::string_view spelling : {"--help", "-h", "/?"}) {
        const std::optional<Answer> help = answer({spelling});
        ASSERT_TRUE(help) << spelling;
        EXPECT_EQ(help->exitStatus, 0) << spelling;
        EXPECT_TRUE(help->text.starts_with("Usage: callsieve")) << help->text;
        EXPECT_TRUE(isUsage(help->text));
        EXPECT_FALSE(help->toStandardError) << spelling;
        EXPECT_EQ(CommandLine::logName(std::vector<std::string_view>{spelling}), "");
    }
}

TEST(CommandLine, UnknownOptionsEmptyOrMoreArgumentsGiveTheUsageOnStandardErrorWithStatusTwo) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"-v"},
        {"--VERSION"},
        {"-"},
        {""},
        {"--help", "--version"},
        {"--version", "log.txt"},
        {"log.txt", "members.txt"},
        {"--LINES"},
        {"log.txt", "--lines"},
        {"--lines", "--lines"},
        {"--lines", "--help"},
        {"--lines", "log.txt", "members.txt"},
    };
    for (const auto& arguments : cases) {
        const std::optional<Answer> a = answer(arguments);
        ASSERT_TRUE(a) << arguments[0];
        EXPECT_EQ(a->exitStatus, 2) << arguments[0];
        EXPECT_TRUE(a->toStandardError) << arguments[0];
        EXPECT_TRUE(a->text.starts_with("callsieve: not understood: ")) << a->text;
        EXPECT_NE(a->text.find(arguments.back()), std::string::npos) << a->text;
        EXPECT_TRUE(isUsage(a->text)) << a->text;
        EXPECT_EQ(CommandLine::logName(arguments), "") << arguments[0];
    }
}

TEST(CommandLine, HelpSaysWhatIsRecognisedAndHowItIsMatched) {
    const std::string text = answer({"--help"})->text;
    for (const char* said : {"ADIF", "CALL field", "MODE or SUBMODE", "Cabrillo", "QSO: line",
                             "after the sent call", "capital letter follows"}) {
        EXPECT_NE(text.find(said), std::string::npos) << said;
    }
}

} // namespace
