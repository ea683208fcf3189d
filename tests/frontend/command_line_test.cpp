#include "frontend/command_line.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using CommandLine::Answer;

std::optional<Answer> answer(const std::vector<std::string_view>& arguments) {
    return CommandLine::answer(arguments);
}

bool isUsage(const std::string& text) {
    return text.find("Usage: callsieve [--help | --version]\n") != std::string::npos &&
           text.find("--version  show the version") != std::string::npos;
}

TEST(CommandLine, WithoutArgumentsTheProgramRuns) {
    EXPECT_FALSE(answer({}).has_value());
}

TEST(CommandLine, VersionAndHelpGoToStandardOutputWithStatusZero) {
    const std::optional<Answer> version = answer({"--version"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->exitStatus, 0);
    EXPECT_EQ(version->text, "CALLSIEVE 1.00\n");
    EXPECT_FALSE(version->toStandardError);

    const std::optional<Answer> help = answer({"--help"});
    ASSERT_TRUE(help);
    EXPECT_EQ(help->exitStatus, 0);
    EXPECT_TRUE(help->text.starts_with("Usage: callsieve")) << help->text;
    EXPECT_TRUE(isUsage(help->text));
    EXPECT_FALSE(help->toStandardError);
}

TEST(CommandLine, AnyOtherArgumentGivesTheUsageOnStandardErrorWithStatusTwo) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"log.txt"},
        {"-h"},
        {"-v"},
        {"--VERSION"},
        {""},
        {"--help", "--version"},
        {"--version", "log.txt"},
    };
    for (const auto& arguments : cases) {
        const std::optional<Answer> a = answer(arguments);
        ASSERT_TRUE(a) << arguments[0];
        EXPECT_EQ(a->exitStatus, 2) << arguments[0];
        EXPECT_TRUE(a->toStandardError) << arguments[0];
        EXPECT_TRUE(a->text.starts_with("callsieve: not understood: ")) << a->text;
        EXPECT_NE(a->text.find(arguments.back()), std::string::npos) << a->text;
        EXPECT_TRUE(isUsage(a->text)) << a->text;
    }
}

} // namespace
