// The last screen stays whole however the program ends: the cursor is left at the start of the
// row below the last row with text, nothing is written after it, and the shell's prompt comes
// there, so that no row scrolls out of view at 80 x 30.
#include <algorithm>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens.h"
#include "tmux_session.h"

namespace {

const std::string title = "CALLSIEVE v. 1.00";
const std::string prompt = "$";

void answer(const TmuxSession& session, const std::string& prompt, const std::string& text) {
    ASSERT_TRUE(session.waitForText(prompt)) << "no prompt " << prompt;
    if (!text.empty()) {
        session.type(text);
    }
    session.press("Enter");
}

void runDialog(const TmuxSession& session, const std::string& log) {
    session.press("F2");
    answer(session, "Input log filename:", log);
    answer(session, "Input Membership list filename:", "members.txt");
    answer(session, "Output filename:", "contacts.out");
    answer(session, "Select mode", "");
}

// The dialog's first question, for the ends that come while an answer is typed.
void waitForDialog(const TmuxSession& session) {
    session.press("F2");
    ASSERT_TRUE(session.waitForText("Input log filename:"));
    ASSERT_TRUE(session.waitForInputTaken());
}

struct EndPath {
    const char* name;
    std::function<void(const TmuxSession&)> end;
    int status;
    std::string firstRow;
};

void PrintTo(const EndPath& path, std::ostream* out) {
    *out << path.name;
}

class LastScreen : public ::testing::TestWithParam<EndPath> {};

TEST_P(LastScreen, StaysWholeWithThePromptRightBelowIt) {
    const EndPath& path = GetParam();
    TmuxSession session;
    session.copyExamples();
    TmuxSession::Launch launch;
    launch.prompt = true;
    session.start(launch);
    ASSERT_TRUE(session.waitForRow(13, screens::startScreen()[12])) << "no start screen";
    path.end(session);
    ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
    EXPECT_EQ(session.exitStatus(), path.status);
    std::vector<std::string> rows;
    ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& now) {
        rows = now;
        return std::find(now.begin(), now.end(), prompt) != now.end();
    })) << "no shell prompt";
    EXPECT_EQ(rows.front(), path.firstRow);
    const auto at = std::find(rows.begin(), rows.end(), prompt);
    ASSERT_NE(at, rows.begin());
    EXPECT_NE(*(at - 1), "") << "an empty row between the screen and the prompt";
    EXPECT_TRUE(
        std::all_of(at + 1, rows.end(), [](const std::string& row) { return row.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LastScreen,
    ::testing::Values(
        EndPath{"JobDone", [](const TmuxSession& s) { runDialog(s, "log.txt"); }, 0, title},
        EndPath{"ErrorScreen", [](const TmuxSession& s) { runDialog(s, "nolog.txt"); }, 1,
                "File not found!"},
        EndPath{"EscapeInTheMenu", [](const TmuxSession& s) { s.press("Escape"); }, 0, title},
        EndPath{"CtrlCInTheDialog",
                [](const TmuxSession& s) {
                    waitForDialog(s);
                    s.press("C-c");
                },
                130, title},
        EndPath{"SigtermInTheDialog",
                [](const TmuxSession& s) {
                    waitForDialog(s);
                    s.signalProgram(SIGTERM);
                },
                130, title},
        // Ends by the signal's own default action, after its handler has given the terminal
        // back.
        EndPath{"SigusrInTheDialog",
                [](const TmuxSession& s) {
                    waitForDialog(s);
                    s.signalProgram(SIGUSR1);
                },
                128 + SIGUSR1, title}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
