// Signals that end the program by their default action, sent to the finished program on a
// pseudo-terminal: each gives the terminal back before the process ends by that very signal.
// SIGPIPE is ignored, so that a write to a closed pipe is a plain write error.
#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "proc_state.h"
#include "pty_child.h"

namespace {

const std::string showCursor = "\x1b[?25h";
const std::string hideCursor = "\x1b[?25l";

// The settings of a new pseudo-terminal, as the program's terminal had them before it started.
termios newTerminalSettings() {
    int master = -1;
    int slave = -1;
    termios mode{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &mode);
        close(master);
        close(slave);
    }
    return mode;
}

::testing::AssertionResult sameSettings(const termios& now, const termios& before) {
    if (now.c_iflag != before.c_iflag || now.c_oflag != before.c_oflag ||
        now.c_cflag != before.c_cflag || now.c_lflag != before.c_lflag ||
        std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) != 0) {
        return ::testing::AssertionFailure() << "the terminal settings differ from before";
    }
    return ::testing::AssertionSuccess();
}

// The terminal shows its cursor again: the last cursor command written shows it.
bool cursorShown(const std::string& output) {
    const std::size_t shown = output.rfind(showCursor);
    return shown != std::string::npos &&
           (output.rfind(hideCursor) == std::string::npos || output.rfind(hideCursor) < shown);
}

// The program in the examples folder, in a UTF-8 locale, without core files.
int execProgram() {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("TERM", "xterm-256color", 1);
    if (chdir(CALLSIEVE_EXAMPLES) != 0) {
        return 100;
    }
    execl(CALLSIEVE_BINARY, CALLSIEVE_BINARY, static_cast<char*>(nullptr));
    return 101;
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, InTheMenuGivesTheTerminalBackAndEndsByTheSignal) {
    PtyChild child(30, 80, execProgram);
    ASSERT_TRUE(child.waitForOutput(" - help")) << "no start screen";
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::sleepsInPoll(child.pid()); }));
    child.signal(GetParam());
    const int status = child.waitStatus();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_TRUE(sameSettings(child.settings(), newTerminalSettings()));
    EXPECT_TRUE(cursorShown(child.output()));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
                                           SIGPWR, SIGSYS, SIGTRAP, SIGSTKFLT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Standard error a pipe whose reader has gone: the one-line report after ESC at the request to
// enlarge the window is lost, and the program ends with its own status.
TEST(BrokenPipe, IsIgnoredAndAWriteToAClosedStandardErrorJustFails) {
    PtyChild child(20, 80, [] {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            return 102;
        }
        close(ends[0]);
        close(ends[1]);
        return execProgram();
    });
    ASSERT_TRUE(child.waitForOutput("Please make the window at least 80 x 30"));
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::sleepsInPoll(child.pid()); }));
    child.signal(SIGPIPE);
    child.type("\x1b");
    const int status = child.waitStatus();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_TRUE(sameSettings(child.settings(), newTerminalSettings()));
    EXPECT_TRUE(cursorShown(child.output()));
}

} // namespace
