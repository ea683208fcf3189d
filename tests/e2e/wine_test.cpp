// The Windows program under wine, in tmux at 80 x 30, typed at as a user would: the same screens,
// keys, output bytes and exit statuses as the Linux program.
//
// Two things wine cannot show are tested elsewhere: Ctrl+Z, an ordinary key (code 26) on
// Windows, never reaches a program under wine, because the terminal below wine's console still
// turns it into a signal (the key mapping tests cover it); and a window smaller than 80 x 30,
// because wine reports no size changes (the fake console tests cover the wait).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "screens.h"
#include "tmux_session.h"

namespace {

using screens::indent;

const std::string modePrompt = "Select mode [Case sensitive, ENTER if no filter desired]:";

std::string expectedOutput(const std::string& name) {
    return readFile(std::filesystem::path(CALLSIEVE_EXPECTED) / name);
}

// Foreground colours as tmux reports them (ANSI numbering).
constexpr int lightGrey = 7;
constexpr int yellow = 11;
constexpr int lightCyan = 14;

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The rows of a screen from its title line on, without tmux's note on the ended program and the
// blank rows at the end: what a job leaves in the terminal, wherever handing the terminal back
// has scrolled it.
std::vector<std::string> fromTitle(std::vector<std::string> rows) {
    const auto title = std::find(rows.begin(), rows.end(), "CALLSIEVE v. 1.00");
    rows.erase(rows.begin(), title);
    while (!rows.empty() && (rows.back().empty() || rows.back().starts_with("Pane is dead"))) {
        rows.pop_back();
    }
    return rows;
}

class WineProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        session.copyExamples();
        session.start();
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::startScreen();
        })) << "no start screen";
    }

    // Types one answer and Enter, after waiting for its prompt at the given row.
    static void answer(const TmuxSession& on, int row, const std::string& prompt,
                       const std::string& text) {
        ASSERT_TRUE(on.waitForRow(row, prompt)) << "no prompt at row " << row;
        if (!text.empty()) {
            on.type(text);
        }
        on.press("Enter");
    }

    static void runDialog(const TmuxSession& on, const std::string& key, const std::string& log,
                          const std::string& mode) {
        on.press(key);
        answer(on, 13, "Input log filename:", log);
        answer(on, 14, "Input Membership list filename:", "members.txt");
        answer(on, 15, "Output filename:", "contacts.out");
        answer(on, 17, modePrompt, mode);
    }

    void expectEnd(int status) const {
        ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
        EXPECT_EQ(session.exitStatus(), status);
    }

    TmuxSession session;
};

TEST_F(WineProgram, StartScreenInItsGlyphsAndColours) {
    const TmuxSession::Screen screen = session.capture();
    EXPECT_EQ(screen[0][0].foreground, lightCyan);
    EXPECT_EQ(screen[5][9].foreground, yellow); // [F1]
    // Wine gives light grey on black as the terminal's default colours.
    EXPECT_TRUE(screen[5][15].foreground == lightGrey || screen[5][15].foreground == -1)
        << screen[5][15].foreground;
    session.press("Escape");
    expectEnd(0);
}

TEST_F(WineProgram, HelpScreenOnF10AndOnPlusUntilAnyKey) {
    for (const bool typed : {false, true}) {
        if (typed) {
            session.type("+");
        } else {
            session.press("F10");
        }
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::helpScreen();
        })) << "no help screen";
        session.type("x");
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::startScreen();
        })) << "no start screen after the help";
    }
    session.press("Escape");
    expectEnd(0);
}

struct WholeJob {
    const char* key;
    const char* mode;
    const char* expected; // file under tests/e2e/expected
    const char* label;
};

std::ostream& operator<<(std::ostream& out, const WholeJob& job) {
    return out << job.key << " mode \"" << job.mode << "\"";
}

// The run screen that a job on the sample files leaves, as the Linux program leaves it.
std::vector<std::string> finalScreen(const WholeJob& job) {
    std::string bar = expectedOutput("bar.txt");
    bar.pop_back();
    std::string line;
    for (int i = 0; i < 42; ++i) {
        line += "\u2500";
    }
    std::vector<std::string> rows = screens::startScreen();
    rows.resize(16);
    std::fill(rows.begin() + 3, rows.end(), "");
    rows[8] = indent + "Extracting from log.txt to contacts.out";
    rows[9] = indent + "\u250c" + line + "\u2510";
    rows[10] = indent + bar;
    rows[11] = indent + "\u2514" + line + "\u2518";
    rows[12] = indent + " 0                   50                  100%";
    rows[14] = indent + "Number of processed membership records  23";
    rows[15] = indent + "Found " + std::to_string(lineCount(expectedOutput(job.expected))) + " " +
               job.label + "matching records in log.txt";
    return rows;
}

class WholeJobs : public WineProgram, public ::testing::WithParamInterface<WholeJob> {};

TEST_P(WholeJobs, GiveTheOutputBytesAndTheFinalScreenOfLinux) {
    const WholeJob& job = GetParam();
    runDialog(session, job.key, "log.txt", job.mode);
    expectEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput(job.expected));
    EXPECT_EQ(fromTitle(session.rowsWithHistory()), finalScreen(job));
}

INSTANTIATE_TEST_SUITE_P(EachMode, WholeJobs,
                         ::testing::Values(WholeJob{"F1", "", "unique.out", "unique "},
                                           WholeJob{"F2", "", "all.out", ""},
                                           WholeJob{"F1", "CW", "unique-CW.out", "unique "},
                                           WholeJob{"F2", "FT8", "all-FT8.out", ""}));

TEST_F(WineProgram, BackspaceLeftAndEscEditAnAnswer) {
    session.press("F2");
    ASSERT_TRUE(session.waitForRow(13, "Input log filename:"));
    session.type("log.txx");
    session.press("BSpace");
    session.type("t");
    ASSERT_TRUE(session.waitForRow(13, "Input log filename: log.txt"));
    session.press("Enter");

    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:"));
    session.type("members.tXX");
    session.press("Left");
    session.press("Left");
    session.type("xt");
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:  members.txt"));
    session.press("Enter");

    ASSERT_TRUE(session.waitForRow(15, "Output filename:"));
    session.type("wrong name");
    ASSERT_TRUE(session.waitForRow(15, "Output filename: wrong name"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForRow(15, "Output filename:"));
    session.type("contacts.out");
    session.press("Enter");
    answer(session, 17, modePrompt, "");

    expectEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

TEST_F(WineProgram, CtrlCInAnAnswerEndsTheProgramAtOnce) {
    session.press("F1");
    ASSERT_TRUE(session.waitForRow(13, "Input log filename:"));
    session.type("log");
    session.press("C-c");
    expectEnd(130);
    EXPECT_FALSE(std::filesystem::exists(session.workDir() / "contacts.out"));
}

TEST_F(WineProgram, AMissingLogEndsOnTheErrorScreen) {
    runDialog(session, "F2", "no-such-log.txt", "");
    ASSERT_TRUE(session.waitForText("File not found!"));
    expectEnd(1);
}

// The arguments, outside tmux: the program's own standard output and error, and its status.
struct Arguments {
    const char* arguments;
    int status;
    const char* outStart; // what standard output starts with
    const char* errStart; // what standard error starts with
};

TEST(WineArguments, VersionHelpAndAnythingElse) {
    const Arguments cases[] = {
        {"--version", 0, "CALLSIEVE 1.00\r\n", ""},
        {"--help", 0, "Usage: callsieve [--help | --version]\r\n", ""},
        {"-x", 2, "", "callsieve: not understood: -x\r\n"},
    };
    const TempDir folder;
    for (const Arguments& c : cases) {
        const std::string out = folder.path("out");
        const std::string err = folder.path("err");
        const std::string command = std::string(CALLSIEVE_BINARY) + " " + c.arguments +
                                    " < /dev/null > " + out + " 2> " + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
        EXPECT_EQ(readFile(out).rfind(c.outStart, 0), 0U) << c.arguments << ": " << readFile(out);
        EXPECT_EQ(readFile(err).rfind(c.errStart, 0), 0U) << c.arguments << ": " << readFile(err);
    }
}

} // namespace
