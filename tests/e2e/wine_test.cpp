// The Windows program under wine, in tmux at 80 x 30, typed at as a user would: the same screens,
// keys, output bytes and exit statuses as the Linux program.
//
// Two things wine cannot show are tested elsewhere: Ctrl+Z, an ordinary key (code 26) on
// Windows, never reaches a program under wine, because the terminal below wine's console still
// turns it into a signal (the key mapping tests cover it); and a window that grows to 80 x 30,
// because wine reports no size changes (the fake console tests cover it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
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

// Wine gives light grey on black as the terminal's default colours.
bool isLightGrey(int foreground) {
    return foreground == screens::lightGrey || foreground == -1;
}

TmuxSession::Launch underWine() {
    TmuxSession::Launch launch;
    launch.program = CALLSIEVE_WINE_LAUNCHER;
    return launch;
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

// Types one answer and Enter, after waiting for its prompt at the given row.
void answer(const TmuxSession& on, int row, const std::string& prompt, const std::string& text) {
    ASSERT_TRUE(on.waitForRow(row, prompt)) << "no prompt at row " << row;
    if (!text.empty()) {
        on.type(text);
    }
    on.press("Enter");
}

void runDialog(const TmuxSession& on, const std::string& key, const std::string& log,
               const std::string& mode, const std::string& list = "members.txt") {
    on.press(key);
    answer(on, 16, "Input log filename:", log);
    answer(on, 17, "Input Membership list filename:", list);
    answer(on, 18, "Output filename:", "contacts.out");
    answer(on, 20, modePrompt, mode);
}

class WineProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        session.copyExamples();
        session.start(underWine());
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::startScreen();
        })) << "no start screen";
    }

    void expectEnd(int status) const {
        ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
        EXPECT_EQ(session.exitStatus(), status);
    }

    TmuxSession session;
};

TEST_F(WineProgram, StartScreenTextAndColours) {
    const TmuxSession::Screen screen = session.capture();
    EXPECT_EQ(screen[0][0].foreground, screens::lightCyan);
    EXPECT_EQ(screen[5][9].foreground, screens::yellow); // [F1]
    EXPECT_TRUE(isLightGrey(screen[5][15].foreground)) << screen[5][15].foreground;
    session.press("Escape");
    expectEnd(0);
}

TEST_F(WineProgram, HelpPagesOnF10AndOnPlusEachUntilAnyKey) {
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
            return rows == screens::helpSecondPage();
        })) << "no second help page";
        session.press("Escape");
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::startScreen();
        })) << "no start screen after the help";
    }
    session.press("Escape");
    expectEnd(0);
}

struct WholeJob {
    const char* key;
    const char* log; // a sample log in examples/
    const char* mode;
    const char* expected; // file under tests/e2e/expected
};

std::ostream& operator<<(std::ostream& out, const WholeJob& job) {
    return out << job.key << " " << job.log << " mode \"" << job.mode << "\"";
}

class WholeJobs : public WineProgram, public ::testing::WithParamInterface<WholeJob> {};

// The same job typed at the Linux program beside it leaves the same screen text.
TEST_P(WholeJobs, GiveTheOutputBytesAndTheFinalScreenOfLinux) {
    const WholeJob& job = GetParam();
    TmuxSession onLinux;
    onLinux.copyExamples();
    onLinux.start();
    for (const TmuxSession* on : {&session, &onLinux}) {
        ASSERT_TRUE(on->waitForRow(13, screens::startScreen()[12]));
        runDialog(*on, job.key, job.log, job.mode);
    }
    expectEnd(0);
    ASSERT_TRUE(onLinux.waitForEnd());

    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput(job.expected));
    const std::vector<std::string> screen = fromTitle(session.rowsWithHistory());
    EXPECT_EQ(screen, fromTitle(onLinux.rowsWithHistory()));
    EXPECT_EQ(screen.back().rfind(indent + "Found ", 0), 0U) << screen.back();

    // Colours: the file names light cyan, the bar yellow, the count light red, and light grey,
    // which wine may give as the terminal's default colours.
    const TmuxSession::Screen cells = session.capture();
    const std::vector<std::string> rows = session.rows();
    const auto caption =
        static_cast<std::size_t>(std::find(rows.begin(), rows.end(), screen[8]) - rows.begin());
    ASSERT_LT(caption + 7, cells.size());
    EXPECT_TRUE(isLightGrey(cells[caption][9].foreground));
    EXPECT_EQ(cells[caption][25].foreground, screens::lightCyan);
    EXPECT_TRUE(isLightGrey(cells[caption + 2][9].foreground));
    EXPECT_EQ(cells[caption + 2][20].foreground, screens::yellow);
    EXPECT_EQ(cells[caption + 7][15].foreground, screens::lightRed);
}

INSTANTIATE_TEST_SUITE_P(EachMode, WholeJobs,
                         ::testing::Values(WholeJob{"F1", "log.txt", "", "unique.out"},
                                           WholeJob{"F2", "log.txt", "", "all.out"},
                                           WholeJob{"F1", "log.txt", "CW", "unique-CW.out"},
                                           WholeJob{"F2", "log.txt", "FT8", "all-FT8.out"},
                                           WholeJob{"F2", "log.adi", "", "adif-all.out"}),
                         [](const auto& info) {
                             const WholeJob& job = info.param;
                             std::string name = std::string(job.key) + "_" + job.log;
                             name.replace(name.find('.'), 1, "_");
                             return *job.mode == '\0' ? name : name + "_" + job.mode;
                         });

// The table of the members worked (F5): the same bytes and the same final screen as on Linux.
TEST_F(WineProgram, TheTableOfMembersWorkedIsTheLinuxOne) {
    TmuxSession onLinux;
    onLinux.copyExamples();
    onLinux.start();
    for (const TmuxSession* on : {&session, &onLinux}) {
        ASSERT_TRUE(on->waitForRow(13, screens::startScreen()[12]));
        runDialog(*on, "F5", "log.adi", "");
    }
    expectEnd(0);
    ASSERT_TRUE(onLinux.waitForEnd());
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("adif-table.out"));
    const std::vector<std::string> screen = fromTitle(session.rowsWithHistory());
    EXPECT_EQ(screen, fromTitle(onLinux.rowsWithHistory()));
    EXPECT_EQ(screen.back(), indent + "Members not worked: 1");
}

// A roster saved as UTF-16 by a spreadsheet: a member through its other call and its call in
// lower case, one with the mark of a silent key; the same output and screen as on Linux.
TEST_F(WineProgram, ARosterJobIsTheLinuxOne) {
    const std::string text = "nr;call;other calls\r\n104;q6crb;Q7IJ\r\n105;Q3FU/SK;\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : text) {
        utf16 += {c, '\0'};
    }
    TmuxSession onLinux;
    onLinux.copyExamples();
    onLinux.start();
    for (const TmuxSession* on : {&session, &onLinux}) {
        std::ofstream(on->workDir() / "roster.csv", std::ios::binary) << utf16;
        ASSERT_TRUE(on->waitForRow(13, screens::startScreen()[12]));
        runDialog(*on, "F2", "log.adi", "", "roster.csv");
    }
    expectEnd(0);
    ASSERT_TRUE(onLinux.waitForEnd());
    const std::string output = readFile(session.workDir() / "contacts.out");
    EXPECT_EQ(output, readFile(onLinux.workDir() / "contacts.out"));
    EXPECT_NE(output.find("<CALL:4>Q7IJ"), std::string::npos);
    const std::vector<std::string> screen = fromTitle(session.rowsWithHistory());
    EXPECT_EQ(screen, fromTitle(onLinux.rowsWithHistory()));
    EXPECT_NE(std::find(screen.begin(), screen.end(),
                        indent + "List: 2 members in columns (call, number, other calls)"),
              screen.end());
}

TEST_F(WineProgram, BackspaceLeftAndEscEditAnAnswer) {
    session.press("F2");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename:"));
    session.type("log.txx");
    session.press("BSpace");
    session.type("t");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename: log.txt"));
    session.press("Enter");

    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:"));
    session.type("members.tXX");
    session.press("Left");
    session.press("Left");
    session.type("xt");
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:  members.txt"));
    session.press("Enter");

    ASSERT_TRUE(session.waitForRow(18, "Output filename:"));
    session.type("wrong name");
    ASSERT_TRUE(session.waitForRow(18, "Output filename: wrong name"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForRow(18, "Output filename:"));
    session.type("contacts.out");
    session.press("Enter");
    answer(session, 20, modePrompt, "");

    expectEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

// A typed "é" is code 130: it shows as its glyph and names the file as Windows writes it.
TEST_F(WineProgram, ATypedCharacterIsItsCodePage437CodeInTheAnswerAndTheName) {
    std::filesystem::copy_file(session.workDir() / "log.txt", session.workDir() / "journal-é.txt");
    session.press("F2");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename:"));
    session.type("journal-é€.txt");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename: journal-é.txt"));
    session.press("Enter");
    answer(session, 17, "Input Membership list filename:", "members.txt");
    answer(session, 18, "Output filename:", "contacts.out");
    answer(session, 20, modePrompt, "");
    expectEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

TEST_F(WineProgram, CtrlCInAnAnswerEndsTheProgramAtOnce) {
    session.press("F1");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename:"));
    session.type("log");
    session.press("C-c");
    expectEnd(130);
    EXPECT_FALSE(std::filesystem::exists(session.workDir() / "contacts.out"));
}

// The rows up to the shell's prompt, once it has come: the last screen, whole, and the prompt
// right below its last row with text.
::testing::AssertionResult wholeAboveThePrompt(const TmuxSession& session,
                                               const std::string& firstRow) {
    std::vector<std::string> rows;
    if (!session.waitFor([&](const std::vector<std::string>& now) {
            rows = now;
            return std::find(now.begin(), now.end(), "$") != now.end();
        })) {
        return ::testing::AssertionFailure() << "no shell prompt";
    }
    const auto prompt = std::find(rows.begin(), rows.end(), "$");
    if (rows.front() != firstRow || prompt == rows.begin() || (prompt - 1)->empty()) {
        return ::testing::AssertionFailure() << "first row \"" << rows.front()
                                             << "\", prompt at row " << prompt - rows.begin() + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST(WineLastScreen, StaysWholeAfterAJobWithThePromptBelowIt) {
    TmuxSession session;
    session.copyExamples();
    TmuxSession::Launch launch = underWine();
    launch.prompt = true;
    session.start(launch);
    ASSERT_TRUE(session.waitForRow(13, screens::startScreen()[12]));
    runDialog(session, "F2", "log.txt", "");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_TRUE(wholeAboveThePrompt(session, "CALLSIEVE v. 1.00"));
}

// The log is opened before the output: a log that cannot be opened ends on the error screen
// before the output is created or emptied.
struct FailedStart {
    const char* name;
    const char* log;
    const char* out;
    bool earlierOutput; // out holds an earlier result, which must stay
};

std::ostream& operator<<(std::ostream& out, const FailedStart& start) {
    return out << start.name;
}

class WineFailedStarts : public ::testing::TestWithParam<FailedStart> {};

TEST_P(WineFailedStarts, EndOnTheErrorScreenLeavingTheOutputAsItWas) {
    const FailedStart& start = GetParam();
    TmuxSession session;
    session.copyExamples();
    const std::filesystem::path out = session.workDir() / start.out;
    if (start.earlierOutput) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXPECTED) / "all.out", out);
    }
    TmuxSession::Launch launch = underWine();
    launch.prompt = true;
    session.start(launch);
    ASSERT_TRUE(session.waitForRow(13, screens::startScreen()[12]));
    session.press("F2");
    answer(session, 16, "Input log filename:", start.log);
    answer(session, 17, "Input Membership list filename:", "members.txt");
    answer(session, 18, "Output filename:", start.out);
    answer(session, 20, modePrompt, "");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 1);
    EXPECT_TRUE(wholeAboveThePrompt(session, "File not found!"));
    if (start.earlierOutput) {
        EXPECT_EQ(readFile(out), expectedOutput("all.out"));
    } else {
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WineFailedStarts,
    ::testing::Values(FailedStart{"MissingLog", "no-such-log.txt", "contacts.out", false},
                      FailedStart{"MissingLogGivenAsTheOutput", "same.txt", "same.txt", false},
                      FailedStart{"MistypedLogName", "lgo.txt", "contacts.out", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Wine keeps the window's first size, so the wait ends only with ESC or Ctrl+C here; the fake
// console tests cover the window that grows.
TEST(WineSmallWindow, AsksForALargerWindowAndEndsOnEscOrCtrlCWithStatusFive) {
    for (const char* key : {"Escape", "C-c"}) {
        TmuxSession session;
        session.start(underWine(), 70, 25);
        ASSERT_TRUE(session.waitForText("Please make the window at least 80 x 30 (it is 70 x 25)"));
        session.press(key);
        ASSERT_TRUE(session.waitForEnd()) << key;
        EXPECT_EQ(session.exitStatus(), 5) << key;
        EXPECT_TRUE(session.waitForText("callsieve: failure code 5: the window is smaller")) << key;
    }
}

// Started alone, as by a double-click or a drop, the program has a console of its own, which
// would close as it ends: the last screen of a job waits for a key. A dropped file's name is
// the dialog's first answer.
class WineOwnConsole : public ::testing::Test {
  protected:
    void SetUp() override { session.copyExamples(); }

    void start(const std::string& argument) {
        TmuxSession::Launch launch;
        launch.program = CALLSIEVE_WINE_OWN_CONSOLE_LAUNCHER;
        launch.arguments = {argument};
        session.start(launch);
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return rows == screens::startScreen();
        })) << "no start screen";
    }

    // Takes the first answer as it stands and types the others.
    void runDialogFromTheGivenLog(const std::string& shownLog) const {
        session.press("F2");
        ASSERT_TRUE(session.waitForRow(16, "Input log filename: " + shownLog));
        session.press("Enter");
        answer(session, 17, "Input Membership list filename:", "members.txt");
        answer(session, 18, "Output filename:", "contacts.out");
        answer(session, 20, modePrompt, "");
    }

    // The last screen asks for a key and keeps the program until one comes.
    void expectKeyWaitThenEnd(int status) const {
        ASSERT_TRUE(session.waitForRow(30, "Press any key to close this window."));
        EXPECT_FALSE(session.waitForProgramGone(std::chrono::milliseconds(300)))
            << "ended without a key";
        session.type("x");
        ASSERT_TRUE(session.waitForEnd());
        EXPECT_EQ(session.exitStatus(), status);
    }

    TmuxSession session;
};

TEST_F(WineOwnConsole, ADroppedLogIsTheFirstAnswerAndTheLastScreenWaitsForAKey) {
    std::filesystem::create_directory(session.workDir() / "examples");
    std::filesystem::copy_file(session.workDir() / "log.txt",
                               session.workDir() / "examples" / "log.txt");
    start("examples\\log.txt");
    runDialogFromTheGivenLog("examples\\log.txt");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectKeyWaitThenEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

// "€" is not in code page 437: the name comes by its short form, which opens the same file.
TEST_F(WineOwnConsole, ADroppedNameThatCodePage437CannotShowComesByItsShortName) {
    std::filesystem::copy_file(session.workDir() / "log.txt", session.workDir() / "journal-€.txt");
    start("journal-€.txt");
    session.press("F2");
    ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
        return rows[15].starts_with("Input log filename: ") && rows[15].size() > 20;
    }));
    const std::string shown = session.rows()[15];
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
    EXPECT_EQ(shown.find("journal-"), std::string::npos) << "not the long name: " << shown;
    session.press("Enter");
    answer(session, 17, "Input Membership list filename:", "members.txt");
    answer(session, 18, "Output filename:", "contacts.out");
    answer(session, 20, modePrompt, "");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectKeyWaitThenEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

// Keys typed during the run (a second Enter at the last answer among them) are dropped before
// the request: the window stays until a key is pressed after it. The list is long enough that
// the run, which opens the log afresh for each member, outlasts the typing under wine.
TEST_F(WineOwnConsole, KeysTypedDuringTheRunLeaveTheKeyWaitShown) {
    std::string list;
    for (int i = 0; i < 4000; ++i) {
        // Appended piece by piece: GCC 12 takes "Q" + a temporary for an overlapping copy.
        list.append("Q").append(std::to_string(i % 10)).append("X").append(std::to_string(i));
        list += "\r\n";
    }
    std::ofstream(session.workDir() / "long-list.txt", std::ios::binary) << list;
    start("log.txt");
    session.press("F2");
    answer(session, 16, "Input log filename: log.txt", "");
    answer(session, 17, "Input Membership list filename:", "long-list.txt");
    answer(session, 18, "Output filename:", "contacts.out");
    answer(session, 20, modePrompt, "");
    session.press("Enter");
    ASSERT_TRUE(session.waitForText("Processing: "));
    session.type("zz");
    session.press("Enter");
    const std::vector<std::string> rows = session.rows();
    ASSERT_EQ(std::find(rows.begin(), rows.end(),
                        indent + "Number of processed membership records  4000"),
              rows.end())
        << "the run ended before the keys were typed";
    ASSERT_TRUE(session.waitForText("Number of processed membership records  4000"));
    expectKeyWaitThenEnd(0);
}

// No file, so no short name: the error screen says that the name cannot be used, and why.
TEST_F(WineOwnConsole, ADroppedNameWithoutAShortFormEndsOnTheErrorScreen) {
    start("€-missing.txt");
    session.press("F2");
    ASSERT_TRUE(session.waitForText("File name cannot be shown!"));
    ASSERT_TRUE(session.waitForText("The name ?-missing.txt cannot be used for the log file"));
    expectKeyWaitThenEnd(1);
}

// The usage, and an argument that is not understood, printed in a console of the program's own
// (started with "/?" from a shortcut, or two files dropped on it) stay until a key is pressed.
TEST(WineOwnConsoleText, TheUsageAndAnArgumentErrorWaitForAKey) {
    const struct {
        std::vector<std::string> arguments;
        const char* shown;
        int status;
    } cases[] = {
        {{"/?"}, "Usage: callsieve", 0},
        {{"a.adi", "b.adi"}, "callsieve: ", 2}, // the error, then the usage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TmuxSession session;
        TmuxSession::Launch launch;
        launch.program = CALLSIEVE_WINE_OWN_CONSOLE_LAUNCHER;
        launch.arguments = c.arguments;
        session.start(launch);
        ASSERT_TRUE(session.waitForText(c.shown));
        ASSERT_TRUE(session.waitForText("Usage: callsieve"));
        ASSERT_TRUE(session.waitForText("Press any key to close this window."));
        EXPECT_FALSE(session.waitForProgramGone(std::chrono::milliseconds(300)))
            << "ended without a key";
        session.type("x");
        ASSERT_TRUE(session.waitForEnd());
        EXPECT_EQ(session.exitStatus(), c.status);
    }
}

// A console of its own smaller than 80 x 30 is set to 80 x 30, without asking: wine's console
// takes the new size (a shared console asks, as WineSmallWindow shows), though the terminal
// below it keeps its 70 x 25, so the screen comes out cut here and ESC can only be checked by
// the status: 0 from the menu, where the request would have ended with 5.
TEST(WineOwnConsoleSize, ASmallConsoleOfItsOwnIsSizedInsteadOfAsking) {
    TmuxSession session;
    TmuxSession::Launch launch;
    launch.program = CALLSIEVE_WINE_OWN_CONSOLE_LAUNCHER;
    session.start(launch, 70, 25);
    ASSERT_TRUE(session.waitForText("[F10] - help"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    const std::vector<std::string> rows = session.rowsWithHistory();
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.find("Please make the window") != std::string::npos;
    }));
}

// The program outside tmux: its own standard output and error, and its status.
struct Arguments {
    const char* arguments;
    int status;
    const char* outStart; // what standard output starts with; "": it stays empty
    const char* errStart; // the same for standard error
};

bool startsAs(const std::string& text, const std::string& start) {
    return start.empty() ? text.empty() : text.starts_with(start);
}

TEST(WineProgramAlone, VersionHelpAnyOtherArgumentAndNoConsole) {
    const Arguments cases[] = {
        {"--version", 0, "CALLSIEVE 1.00\r\n", ""},
        {"--help", 0, "Usage: callsieve [--lines] ", ""},
        {"/?", 0, "Usage: callsieve [--lines] ", ""},
        {"-x", 2, "", "callsieve: unknown option -x\r\n"},
        // Without arguments it needs a console, which standard input on /dev/null is not.
        {"", 5, "", "callsieve: failure code 5: "},
    };
    const TempDir folder;
    for (const Arguments& c : cases) {
        const std::string out = folder.path("out");
        const std::string err = folder.path("err");
        const std::string command = std::string(CALLSIEVE_WINE_LAUNCHER) + " " + c.arguments +
                                    " < /dev/null > " + out + " 2> " + err;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
        EXPECT_TRUE(startsAs(readFile(out), c.outStart)) << c.arguments << ": " << readFile(out);
        EXPECT_TRUE(startsAs(readFile(err), c.errStart)) << c.arguments << ": " << readFile(err);
    }
}

// The jobs from the command line under wine: the output bytes of the same answers typed into the
// dialog (tests/e2e/expected), the final lines and the exit status, and a failure's cause.
TEST(WineCommandLine, GivesTheDialogsOutputLinesAndStatus) {
    const struct {
        const char* log;
        const char* options;
        const char* expected;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"log.txt", "", "all.out", 0,
         "Number of processed membership records 23\r\nFound 83 matching records in log.txt\r\n",
         ""},
        {"log.txt", "--first --mode CW", "unique-CW.out", 0,
         "Number of processed membership records 23\r\n"
         "Found 17 unique matching records in log.txt\r\n",
         ""},
        {"log.adi", "--mode=cw --first", "adif-unique-cw.out", 0,
         "Number of processed membership records 23\r\n"
         "Found 17 unique matching records in log.adi\r\n",
         ""},
        {"log.cbr", "--all --quiet", "cabrillo-all.out", 0,
         "Number of processed membership records 23\r\nFound 83 matching records in log.cbr\r\n",
         ""},
        {"nolog.txt", "", nullptr, 1, "",
         "callsieve: Cannot open the log file nolog.txt: there is no such file.\r\n"},
    };
    const TempDir folder;
    for (const char* name : {"log.txt", "log.adi", "log.cbr", "members.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / name,
                                   folder.path(name));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.log) + " " + c.options);
        std::filesystem::remove(folder.path("cli.out"));
        const std::string command = "cd " + folder.path("") + " && " + CALLSIEVE_WINE_LAUNCHER +
                                    " " + c.log + " --list members.txt --output cli.out " +
                                    c.options + " < /dev/null > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(folder.read("out.txt"), c.out);
        EXPECT_EQ(folder.read("err.txt"), c.err);
        EXPECT_EQ(folder.read("cli.out"), c.expected ? expectedOutput(c.expected) : "");
    }
}

// The award jobs from the command line under wine and by the Linux program (whose outputs the
// Linux tests hold to the dialog's): the same output bytes, lines, error and status.
TEST(WineCommandLine, TheAwardJobsGiveTheLinuxProgramsOutputAndLines) {
    const std::vector<std::string> jobs = {
        "log.adi --per-band", "log.cbr --per-band-mode --mode CW",
        "log.adi --summary",  "log.txt --summary",
        "log.txt --per-band",
    };
    const TempDir folder;
    for (const char* name : {"log.txt", "log.adi", "log.cbr", "members.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / name,
                                   folder.path(name));
    }
    const auto run = [&](const std::string& program, const std::string& job,
                         const std::string& name) {
        const std::string command = "cd " + folder.path("") + " && " + program + " " + job +
                                    " --list members.txt --output " + name + ".out < /dev/null > " +
                                    name + ".lines 2> " + name + ".err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The Windows program's text ends its lines with CR LF.
    const auto unixLines = [](std::string text) {
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at)) {
            text.erase(at, 1);
        }
        return text;
    };
    for (const std::string& job : jobs) {
        SCOPED_TRACE(job);
        const int linuxStatus = run(CALLSIEVE_BINARY, job, "linux");
        EXPECT_EQ(run(CALLSIEVE_WINE_LAUNCHER, job, "wine"), linuxStatus);
        EXPECT_EQ(folder.read("wine.out"), folder.read("linux.out"));
        EXPECT_EQ(unixLines(folder.read("wine.lines")), folder.read("linux.lines"));
        EXPECT_EQ(unixLines(folder.read("wine.err")), folder.read("linux.err"));
        EXPECT_FALSE(folder.read("linux.lines").empty() && folder.read("linux.err").empty());
    }
}

// Ctrl+C in the console that the run from the command line shares with the shell: the control
// handler's break ends it at its next heartbeat with status 130, the whole lines kept. The job
// reopens the log for each of its 4,000 members, which takes seconds under wine.
TEST(WineCommandLine, CtrlCEndsARunWithWholeLines) {
    TmuxSession session;
    std::string log;
    std::string list;
    std::string expected;
    for (int member = 0; member < 4000; ++member) {
        char call[16];
        std::snprintf(call, sizeof call, "Q%04dZ", member); // none the start of another
        log += std::string(call) + " 599 CW\r\n";
        list += std::string(call) + "\r\n";
    }
    std::ofstream(session.workDir() / "log.txt", std::ios::binary) << log;
    std::ofstream(session.workDir() / "members.txt", std::ios::binary) << list;
    TmuxSession::Launch launch = underWine();
    launch.arguments = {"log.txt", "--list", "members.txt", "--output", "out.txt", "--quiet"};
    session.start(launch);
    const auto written = [&] { return readFile(session.workDir() / "out.txt").size(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < 1000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GE(written(), 1000U) << "the run did not start";
    session.press("C-c");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 130);
    const std::string out = readFile(session.workDir() / "out.txt");
    EXPECT_LT(out.size(), log.size()) << "the run was not stopped";
    EXPECT_TRUE(log.starts_with(out)) << "not the log's first lines";
    EXPECT_TRUE(out.ends_with("\r\n"));
}

// Started from a shortcut with its files, in a console of its own: its lines stay until a key.
TEST(WineCommandLineOwnConsole, ShowsItsLinesAndWaitsForAKey) {
    TmuxSession session;
    session.copyExamples();
    TmuxSession::Launch launch;
    launch.program = CALLSIEVE_WINE_OWN_CONSOLE_LAUNCHER;
    launch.arguments = {"log.txt", "--list", "members.txt", "--output", "cli.out"};
    session.start(launch);
    ASSERT_TRUE(session.waitForText("Found 83 matching records in log.txt"));
    ASSERT_TRUE(session.waitForText("Press any key to close this window."));
    EXPECT_FALSE(session.waitForProgramGone(std::chrono::milliseconds(300)))
        << "ended without a key";
    session.type("x");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(readFile(session.workDir() / "cli.out"), expectedOutput("all.out"));
}

} // namespace
