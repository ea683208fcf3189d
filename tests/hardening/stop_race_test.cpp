// Ctrl+Z when the continuation comes before the stop has taken effect: fg typed at once while
// the program still gives the terminal back, or a shell that took the job for stopped because the
// script that started the program stopped first. The stop is then void and the program goes on;
// stopping late would leave it stopped with nobody to continue it.
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/console_session.h"
#include "console/key_input.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "proc_state.h"
#include "pty_child.h"

namespace {

using namespace std::chrono_literals;

// Runs body as a shell runs a job: a process group of its own in the foreground of the terminal.
// Only such a group stops on Ctrl+Z; the terminal's session leader, an orphaned group, would not.
int asJob(const std::function<int()>& body) {
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        while (tcgetpgrp(STDIN_FILENO) != getpid()) {
            std::this_thread::sleep_for(1ms);
        }
        _exit(body());
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    int status = 0;
    waitpid(job, &status, 0); // a job left stopped keeps this waiting
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeAll(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// One job stopped and continued at once. Returns whether the continuation came while the job
// was still giving the terminal back (the race); either way the job must go on.
bool stopAndContinue() {
    int jobPipe[2];
    EXPECT_EQ(pipe(jobPipe), 0);
    PtyChild terminal(30, 80, [&] {
        return asJob([&] {
            setenv("LANG", "C.UTF-8", 1);
            const pid_t self = getpid();
            [[maybe_unused]] const ssize_t n = write(jobPipe[1], &self, sizeof self);
            Screen::setUpScreen();
            TextScreen::clearScreen();
            Screen::printText("ready");
            ConsoleSession::present();
            // More than the terminal takes while it reads nothing: this write waits, and so
            // will the reset sequence that Ctrl+Z writes.
            writeAll(std::string(1 << 20, '.'));
            TextScreen::moveCursor(2, 1);
            Screen::printText("going on");
            ConsoleSession::present();
            KeyInput::waitUntilKeyReady();
            Screen::restoreScreen();
            return 0;
        });
    });
    pid_t job = 0;
    EXPECT_EQ(read(jobPipe[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
    EXPECT_TRUE(terminal.waitForOutput("ready"));
    // The terminal's buffer is full: the job waits in its write.
    EXPECT_TRUE(ProcState::waitUntil([&] { return ProcState::sleepsIn(job, SYS_write); }));
    kill(job, SIGTSTP);
    // Giving the terminal back, inside the handler, mostly waits for the full buffer too (its
    // reset sequence, or the settings that wait for the output to drain), and the continuation
    // comes there; when the reset sequence still fits, the job stops at once.
    bool inHandler = false;
    EXPECT_TRUE(ProcState::waitUntil([&] {
        const char state = ProcState::state(job);
        inHandler = ProcState::blocksSignal(job, SIGTSTP) && state == 'S';
        return inHandler || state == 'T';
    }));
    kill(job, SIGCONT);
    EXPECT_TRUE(terminal.waitForOutput("going on")) << "the program stopped after it was continued";
    terminal.type("x");
    EXPECT_EQ(terminal.exitStatus(), 0);
    if (::testing::Test::HasFailure()) {
        kill(job, SIGKILL); // not left stopped once its terminal is gone
    }
    close(jobPipe[0]);
    close(jobPipe[1]);
    return inHandler;
}

// The job is stopped and continued until the continuation has come inside the handler at least
// once (a stop that takes effect at once is the other, plain case).
TEST(StopRace, ContinuationBeforeTheStopTookEffectCancelsTheStop) {
    bool raced = false;
    for (int attempt = 0; attempt < 60 && !raced && !HasFailure(); ++attempt) {
        raced = stopAndContinue();
    }
    EXPECT_TRUE(raced) << "the continuation never came before the stop took effect";
}

} // namespace
