#include "frontend/program_flow.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "console/console_session.h"
#include "console/pc_keys.h"
#include "console_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string indent(9, ' ');

// Drives the whole program on the fake console, with a small log and list in a folder.
class WholeProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ConsoleTesting::useFakeConsole();
        dir.write("log.txt", "2024-01-02 Q1AB  CW\r\n"
                             "2024-01-03 Q1ABC CW\r\n"
                             "2024-01-04 Q2CD/P SSB\r\n"
                             "2024-01-05 Q1AB  SSB\r\n");
        dir.write("list.txt", "Q1AB\r\n  Q2CD \r\n");
    }

    // The four answers, each ended with Enter.
    std::string answers(const std::string& log, const std::string& list, const std::string& out,
                        const std::string& mode) const {
        return dir.path(log) + "\r" + dir.path(list) + "\r" + dir.path(out) + "\r" + mode + "\r";
    }

    TempDir dir;
};

TEST_F(WholeProgram, EscapeQuitsLeavingTheMenu) {
    ConsoleTesting::typeText("\x1b");
    EXPECT_EQ(runSession().end, ProgramEnd::quit);
    EXPECT_EQ(shownRow(6), indent + "[F1] - find only single record of any Member");
    EXPECT_EQ(shownRow(16), "");
}

// F10, a key for each help page, the help again with "+", its two keys, ESC.
TEST_F(WholeProgram, HelpThenAFreshStartScreen) {
    ConsoleTesting::type({PcKeys::Key::f10, PcKeys::Key::f1, "#+z\x1b\x1b"});
    EXPECT_EQ(runSession().end, ProgramEnd::quit);
    EXPECT_EQ(shownRow(13), indent + "[F10] - help");
    EXPECT_EQ(shownRow(29), "");
}

TEST_F(WholeProgram, CompletedJobsEndOnTheFinalCount) {
    const struct {
        ConsoleTesting::Typed key;
        const char* mode;
        const char* output;
        const char* found;
    } cases[] = {
        {PcKeys::Key::f1, "", "2024-01-02 Q1AB  CW\r\n2024-01-04 Q2CD/P SSB\r\n",
         "Found 2 unique matching records in "},
        {"#", "SSB", "2024-01-05 Q1AB  SSB\r\n2024-01-04 Q2CD/P SSB\r\n",
         "Found 2 matching records in "},
        {PcKeys::Key::f2, "",
         "2024-01-02 Q1AB  CW\r\n2024-01-05 Q1AB  SSB\r\n2024-01-04 Q2CD/P SSB\r\n",
         "Found 3 matching records in "},
    };
    // Names relative to the folder, so that the log's name fits on the Found line wherever the
    // temporary folders lie.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir.path(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ConsoleTesting::useFakeConsole();
        ConsoleTesting::type({c.key, "log.txt\rlist.txt\rout.txt\r" + std::string(c.mode) + "\r"});
        EXPECT_EQ(runSession().end, ProgramEnd::completed);
        EXPECT_EQ(dir.read("out.txt"), c.output);
        EXPECT_EQ(shownRow(15), indent + "Number of processed membership records  2");
        EXPECT_EQ(shownRow(16), indent + c.found + "log.txt");
    }
    std::filesystem::current_path(home);
}

TEST_F(WholeProgram, FailuresAfterTheChoiceEndOnTheErrorScreenOfTheirKind) {
    const struct {
        const char* log;
        const char* list;
        const char* out;
        const char* heading;
        const char* cause; // how row 4 starts
    } cases[] = {
        {"log.txt", "missing.txt", "out.txt", "File not found!", "Cannot open the membership"},
        {"missing.txt", "list.txt", "out.txt", "File not found!", "Cannot open the log file"},
        {"log.txt", "list.txt", "list.txt", "Output file not allowed!", "The output file"},
        {"log.txt", "list.txt", "no/such/dir/out.txt", "Folder not found!",
         "Cannot write the output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.log) + " " + c.list + " " + c.out);
        ConsoleTesting::useFakeConsole();
        ConsoleTesting::typeText("@" + answers(c.log, c.list, c.out, ""));
        EXPECT_EQ(runSession().end, ProgramEnd::errorScreen);
        EXPECT_EQ(shownRow(1), c.heading);
        EXPECT_NE(shownRow(2), "");
        EXPECT_EQ(shownRow(3), "");
        EXPECT_EQ(shownRow(4).rfind(c.cause, 0), 0U) << shownRow(4);
        EXPECT_EQ(dir.read("list.txt"), "Q1AB\r\n  Q2CD \r\n");
    }
}

// A window of its own closes with the program: the last screen of a job asks for a key in row 30
// and waits for it, taking no key typed before it (during the run, or a second Enter at the last
// answer); a window shared with a shell is left at once, asking nothing.
TEST_F(WholeProgram, AWindowOfItsOwnWaitsForAKeyTypedAfterTheJob) {
    const struct {
        const char* name;
        bool ownWindow;
        const char* list;
        std::string afterTheJob; // typed once the request is shown; empty: Ctrl+C
        ProgramEnd end;
        const char* row30;
    } cases[] = {
        {"own window, run", true, "list.txt", "x", ProgramEnd::completed,
         "Press any key to close this window."},
        {"own window, error screen", true, "missing.txt", "x", ProgramEnd::errorScreen,
         "Press any key to close this window."},
        {"own window, Ctrl+C at the wait", true, "list.txt", "", ProgramEnd::completed,
         "Press any key to close this window."},
        {"shared window", false, "list.txt", "", ProgramEnd::completed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleTesting::useFakeConsole();
        if (c.ownWindow) {
            ConsoleTesting::giveFakeConsoleItsOwnWindow();
        }
        ConsoleTesting::typeText("#" + answers("log.txt", c.list, "out.txt", "") + "\rz");
        if (c.ownWindow && c.afterTheJob.empty()) {
            ConsoleTesting::breakWhileWaiting();
        } else if (c.ownWindow) {
            ConsoleTesting::pauseTyping();
            ConsoleTesting::typeText(c.afterTheJob);
        }
        // A wait with no key left to take would end the test with ScriptEnded.
        EXPECT_EQ(runSession().end, c.end);
        EXPECT_EQ(shownRow(30), c.row30);
        EXPECT_EQ(TextScreen::cellAt(30, 1).colour, c.ownWindow ? 7 : 0);
        if (c.ownWindow) {
            EXPECT_EQ(ConsoleSession::port().pollKey(), std::nullopt) << "a key was left";
        }
    }
}

// A log name from the command line that cannot be shown ends on the error screen, which says so.
TEST_F(WholeProgram, AnUnshowableLogNameEndsOnTheErrorScreenOnceAJobIsChosen) {
    ConsoleTesting::typeText("#");
    EXPECT_EQ(runSession({"C:\\Logs\\?.adi", false}).end, ProgramEnd::errorScreen);
    EXPECT_EQ(shownRow(1), "File name cannot be shown!");
    EXPECT_EQ(shownRow(4),
              "The name C:\\Logs\\?.adi cannot be used for the log file: it holds characters");
}

// The start sequence acts on a pending break; it ends the program, not as a failure.
TEST_F(WholeProgram, BreakRequestIsNoFailure) {
    ConsoleTesting::typeText("#");
    ConsoleTesting::requestBreak();
    EXPECT_EQ(runSession().end, ProgramEnd::breakRequest);
}

} // namespace
