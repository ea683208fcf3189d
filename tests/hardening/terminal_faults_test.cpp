// The terminal under stress: signals that end the program, a terminal that goes away, Ctrl+Z
// and fg, a window made too small and large again, each in the menu or during a long run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "fault_test.h"
#include "proc_state.h"

namespace {

using namespace std::chrono_literals;

const std::string indent(9, ' ');

// The rows of the run screen that stay as drawn while the run works.
bool showsRunScreen(const std::vector<std::string>& rows) {
    return rows.size() >= 16 && rows[0] == "CALLSIEVE v. 1.00" &&
           rows[8] == indent + "Extracting from log.txt to out.txt" &&
           rows[9].starts_with(indent + "\u250c\u2500") &&
           rows[10].starts_with(indent + "\u2502") &&
           rows[11].starts_with(indent + "\u2514\u2500") &&
           rows[12] == indent + " 0                   50                  100%" &&
           rows[14].starts_with(indent + "Processing: ") && rows[15].starts_with(indent + "Found");
}

bool showsMenu(const std::vector<std::string>& rows) {
    return rows.size() >= 13 && rows[0] == "CALLSIEVE v. 1.00" &&
           rows[5] == indent + "[F1] - find only single record of any Member" &&
           rows[12] == indent + "[F10] - help";
}

class LongRun : public FaultTest {
  protected:
    // Starts the long job in all-records mode and waits until it has written some lines.
    void startRun(const TmuxSession::Launch& launch = {}) {
        startProgram(launch);
        runDialog("F2", "log.txt", "members.txt", "out.txt");
        ASSERT_TRUE(waitForBytes("out.txt", 4096)) << "the run wrote nothing";
    }

    std::string output() const { return readFile(session.workDir() / "out.txt"); }

    const LongJob job{session.workDir()};
};

// Ctrl+C acts at the next printed item; SIGTERM and SIGHUP act the same way.
struct BreakCase {
    const char* name;
    std::function<void(TmuxSession&)> send;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class BreakDuringARun : public LongRun, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakDuringARun, EndsSoonWithWholeLinesAndTheTerminalBack) {
    startRun();
    const auto sent = std::chrono::steady_clock::now();
    GetParam().send(session);
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s);
    expectBreakEnd();
    const std::string out = output();
    EXPECT_TRUE(wholeLinesOf(out, job.expected));
    EXPECT_LT(out.size(), job.expected.size()) << "the run was not interrupted";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BreakDuringARun,
    ::testing::Values(BreakCase{"CtrlC", [](TmuxSession& s) { s.press("C-c"); }},
                      BreakCase{"SIGTERM", [](TmuxSession& s) { s.signalProgram(SIGTERM); }},
                      BreakCase{"SIGHUP", [](TmuxSession& s) { s.signalProgram(SIGHUP); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The terminal goes away while the program waits for a key, or while it runs. When the shell
// in the pane dies of the hang-up, the system sends the program SIGHUP; a shell that survives it
// (as under nohup) leaves the program only a terminal that reads and writes no more.
enum class Where { menu, dialog, run };

struct LossCase {
    const char* name;
    Where where;
    bool wholeServer;   // else only the program's pane
    bool shellSurvives; // the shell ignores SIGHUP
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalGoesAway : public LongRun, public ::testing::WithParamInterface<LossCase> {};

TEST_P(TerminalGoesAway, ProgramEndsByItselfWithoutSpinning) {
    const LossCase& loss = GetParam();
    TmuxSession::Launch launch;
    if (loss.shellSurvives) {
        launch.setup = "trap '' HUP";
    } else {
        launch.leakChecks = false; // see TmuxSession::Launch
    }
    if (loss.where == Where::run) {
        startRun(launch);
    } else {
        startProgram(launch);
        if (loss.where == Where::dialog) {
            session.press("F1");
            ASSERT_TRUE(session.waitForText("Input log filename:"));
        }
        ASSERT_TRUE(ProcState::waitUntil(
            [&] { return ProcState::sleepsInPoll(session.programPid()); })); // waiting for a key
    }
    const long ticksBefore = session.programCpuTicks();
    ASSERT_GE(ticksBefore, 0);
    if (loss.wholeServer) {
        session.killServer();
    } else {
        session.killPane();
    }
    // The last reading before the process is gone bounds the processor time it used meanwhile.
    long ticks = ticksBefore;
    const auto lost = std::chrono::steady_clock::now();
    while (!session.waitForProgramGone(0ms) && std::chrono::steady_clock::now() - lost < 2s) {
        ticks = std::max(ticks, session.programCpuTicks());
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(session.waitForProgramGone(0ms)) << "still running 2 s after its terminal went";
    if (loss.where == Where::run) {
        EXPECT_TRUE(wholeLinesOf(output(), job.expected));
    } else {
        EXPECT_LE(ticks - ticksBefore, 50) << "clock ticks of 10 ms used after the terminal went";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TerminalGoesAway,
    ::testing::Values(LossCase{"MenuServerKilled", Where::menu, true, false},
                      LossCase{"MenuServerKilledShellSurvives", Where::menu, true, true},
                      LossCase{"DialogServerKilled", Where::dialog, true, false},
                      LossCase{"DialogPaneKilledShellSurvives", Where::dialog, false, true},
                      LossCase{"RunServerKilled", Where::run, true, false},
                      LossCase{"RunPaneKilledShellSurvives", Where::run, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+Z gives the terminal back to the shell as it was; fg brings the whole screen back.
class CtrlZ : public LongRun {
  protected:
    static TmuxSession::Launch jobControl() {
        TmuxSession::Launch launch;
        launch.jobControl = true;
        return launch;
    }

    void stopAndCheckTheShell() {
        session.press("C-z");
        ASSERT_TRUE(session.waitForText("Stopped"));
        session.type("stty -g | cmp -s - " + session.sttyBeforeFile() + " && echo same-settings");
        session.press("Enter");
        EXPECT_TRUE(session.waitForText("same-settings")) << "the shell got other settings";
        session.type("clear; fg");
        session.press("Enter");
    }
};

TEST_F(CtrlZ, InTheMenu) {
    startProgram(jobControl());
    stopAndCheckTheShell();
    ASSERT_TRUE(session.waitFor(showsMenu)) << "the menu did not come back";
    session.press("Escape");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
}

TEST_F(CtrlZ, DuringARun) {
    startRun(jobControl());
    stopAndCheckTheShell();
    ASSERT_TRUE(session.waitFor(showsRunScreen)) << "the run screen did not come back";
    session.press("C-c");
    expectBreakEnd();
    EXPECT_TRUE(wholeLinesOf(output(), job.expected));
}

// A window smaller than the grid shows a request to enlarge it; large again, every cell is
// drawn anew.
TEST_F(LongRun, WindowShrunkAndEnlargedDuringARun) {
    startRun();
    session.resize(60, 20);
    ASSERT_TRUE(session.waitForText("80 x 30")) << "no request to enlarge the window";
    session.resize(80, 30);
    ASSERT_TRUE(session.waitFor(showsRunScreen)) << "the run screen did not come back";
    session.press("C-c");
    expectBreakEnd();
    EXPECT_TRUE(wholeLinesOf(output(), job.expected));
}

TEST_F(FaultTest, WindowShrunkAndEnlargedInTheMenu) {
    startProgram();
    session.resize(70, 25);
    ASSERT_TRUE(session.waitForText("80 x 30"));
    session.resize(80, 30);
    ASSERT_TRUE(session.waitFor(showsMenu)) << "the menu did not come back";
    session.press("F10");
    ASSERT_TRUE(session.waitForText("*** Hit any key to continue ***")) << "the menu stopped";
}

// Keys typed during a run, which the run does not read, are dropped when the terminal is given
// back: none reaches the shell as a command.
TEST_F(LongRun, KeysTypedDuringARunAreDroppedAtTheEnd) {
    TmuxSession::Launch launch;
    launch.prompt = true;
    startRun(launch);
    session.type("touch typed-ahead");
    session.press("Enter");
    ASSERT_TRUE(session.waitFor([&](const auto&) { return session.unreadInput() > 0; }))
        << "the keys did not reach the terminal";
    ASSERT_TRUE(session.waitForEnd()) << "the run did not end";
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(output(), job.expected);
    EXPECT_EQ(session.unreadInput(), 0);
}

// A window too small as the program ends: the last screen's rows with text are printed as plain
// lines once the terminal is given back, so that the user can read how the program ended.
struct SmallEnd {
    const char* name;
    const char* log;
    int status;
    std::vector<std::string> lines;
};

void PrintTo(const SmallEnd& end, std::ostream* out) {
    *out << end.name;
}

class SmallWindowAtTheEnd : public FaultTest, public ::testing::WithParamInterface<SmallEnd> {};

TEST_P(SmallWindowAtTheEnd, LeavesTheLastScreenAsPlainLines) {
    const SmallEnd& end = GetParam();
    session.copyExamples();
    TmuxSession::Launch launch;
    launch.prompt = true;
    startProgram(launch);
    session.press("F2");
    answer("Input log filename:", end.log);
    answer("Input Membership list filename:", "members.txt");
    answer("Output filename:", "contacts.out");
    ASSERT_TRUE(session.waitForText("Select mode"));
    session.resize(60, 20);
    ASSERT_TRUE(session.waitForText("80 x 30")) << "no request to enlarge the window";
    session.press("Enter");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), end.status);
    ASSERT_TRUE(session.waitForText("$"));
    // In the window, where the request was shown.
    const std::vector<std::string> rows = session.rows();
    auto at = rows.begin();
    for (const std::string& line : end.lines) {
        at = std::find(at, rows.end(), line);
        ASSERT_NE(at, rows.end()) << "not shown, or out of order: " << line;
    }
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.find("80 x 30") != std::string::npos;
    })) << "the request to enlarge the window stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SmallWindowAtTheEnd,
    ::testing::Values(SmallEnd{"JobDone",
                               "log.txt",
                               0,
                               {"CALLSIEVE v. 1.00",
                                indent + "Extracting from log.txt to contacts.out",
                                indent + "Number of processed membership records  23",
                                indent + "Found 83 matching records in log.txt"}},
                      SmallEnd{"ErrorScreen",
                               "nolog.txt",
                               1,
                               {"File not found!",
                                "Cannot open the log file nolog.txt: there is no such file."}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
