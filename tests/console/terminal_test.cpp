// The console on a real (pseudo-)terminal: the bytes that reach it, the keys read from it, its
// settings given back, and the ways the program ends.
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/console_failure.h"
#include "console/key_input.h"
#include "console/line_entry.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "proc_state.h"
#include "pty_child.h"

using namespace std::chrono_literals;

namespace {

const std::string hideCursor = "\x1b[?25l";
const std::string resetSequence = "\x1b[0m\x1b(B\x1b[?25h";

enum Exit { ok = 0, settingsNotRestored = 1, broke = 7, failed = 5, other = 9 };

void useLocale(const char* name) {
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", name, 1);
}

// Runs body on the console and gives the terminal back, however body ends; the exit status
// tells how it ended and whether the terminal's settings are as they were.
int onConsole(const std::function<void()>& body) {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    int status = ok;
    try {
        body();
    } catch (const BreakRequest&) {
        status = broke;
    } catch (const ConsoleFailure&) {
        status = failed;
    } catch (...) {
        status = other;
    }
    Screen::restoreScreen();
    termios after{};
    if (tcgetattr(STDIN_FILENO, &after) != 0) {
        return status; // the terminal has gone
    }
    const bool same = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
                      before.c_cc[VMIN] == after.c_cc[VMIN];
    return same ? status : settingsNotRestored;
}

void showReady() {
    Screen::setUpScreen();
    TextScreen::clearScreen();
    Screen::printText("ready");
}

TEST(Terminal, DrawsColouredGlyphsAndGivesTheSettingsBack) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            TextScreen::setColour(14);
            TextScreen::moveCursor(10, 10);
            Screen::printText(Screen::charOf(218) + Screen::charOf(196) + Screen::charOf(191));
            KeyInput::waitForKeyOrBreak();
        });
    });
    ASSERT_TRUE(child.waitForOutput("\x1b[10;10H\x1b[0;93;40m\u250C\u2500\u2510"))
        << child.output();
    EXPECT_NE(child.output().find(hideCursor), std::string::npos);
    EXPECT_NE(child.output().find("\x1b[0;97;40mready"), std::string::npos);
    EXPECT_FALSE(child.echoAndLineEditing());
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
    EXPECT_TRUE(child.echoAndLineEditing());
    // The cursor at the start of the row below the box, the last row drawn, and nothing after
    // it: the shell's prompt comes there, and nothing scrolls.
    EXPECT_TRUE(child.output().ends_with(resetSequence + "\x1b[11;1H")) << child.output();
    // The grid was drawn on the terminal's normal screen, not the alternate one.
    EXPECT_EQ(child.output().find("\x1b[?1049h"), std::string::npos);
}

TEST(Terminal, WithoutUtf8TheBoxUsesTheLineDrawingSet) {
    PtyChild child(30, 80, [] {
        useLocale("C");
        return onConsole([] {
            showReady();
            TextScreen::moveCursor(10, 10);
            Screen::printText(Screen::charOf(218) + Screen::charOf(196) + Screen::charOf(191) +
                              "a" + Screen::charOf(130));
            KeyInput::waitForKeyOrBreak();
        });
    });
    ASSERT_TRUE(child.waitForOutput("\x1b[10;10H\x1b(0\x1b[0;97;40mlqk\x1b(Ba?")) << child.output();
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

// Each key unit the child takes, as "code.scanCode " in a pipe.
class KeysThroughATerminal : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe(pipe_), 0); }
    void TearDown() override {
        close(pipe_[0]);
        close(pipe_[1]);
    }

    // Reads the keys the child has reported until they end with text; false on timeout.
    bool waitForKeys(const std::string& text) {
        return ProcState::waitUntil([&] {
            char buffer[256];
            pollfd fd{pipe_[0], POLLIN, 0};
            while (poll(&fd, 1, 0) > 0) {
                const ssize_t n = read(pipe_[0], buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                keys_.append(buffer, static_cast<std::size_t>(n));
            }
            return keys_.ends_with(text);
        });
    }

    std::string takeKeys(const std::function<void(PtyChild&)>& typing, int count) {
        const int out = pipe_[1];
        PtyChild child(30, 80, [out, count] {
            useLocale("C.UTF-8");
            return onConsole([out, count] {
                showReady();
                for (int i = 0; i < count; ++i) {
                    const KeyUnit unit = KeyInput::waitForKeyOrBreak();
                    const std::string text =
                        std::to_string(unit.code) + "." + std::to_string(unit.scanCode) + " ";
                    [[maybe_unused]] const ssize_t n = write(out, text.data(), text.size());
                }
            });
        });
        EXPECT_TRUE(child.waitForOutput("ready"));
        typing(child);
        EXPECT_EQ(child.exitStatus(), ok);
        close(pipe_[1]);
        pipe_[1] = -1;
        char buffer[256];
        for (ssize_t n; (n = read(pipe_[0], buffer, sizeof buffer)) > 0;) {
            keys_.append(buffer, static_cast<std::size_t>(n));
        }
        return keys_;
    }

    int pipe_[2] = {-1, -1};
    std::string keys_;
};

TEST_F(KeysThroughATerminal, SequencesLoneEscBackspaceAndBytesAbove127) {
    const std::string keys = takeKeys(
        [this](PtyChild& child) {
            child.type("\x1bOP\x1b[15~\x7f\r");
            child.type("\x1b"); // a lone ESC: nothing follows within the wait
            EXPECT_TRUE(waitForKeys(" 27.0 "));
            child.type("\xc3\xa9\x1b[1;5D");
        },
        8);
    EXPECT_EQ(keys, "0.59 0.63 8.0 13.0 27.0 195.0 169.0 0.115 ");
}

TEST_F(KeysThroughATerminal, SequenceSplitAcrossWritesIsOneKey) {
    const std::string keys = takeKeys(
        [](PtyChild& child) {
            // Each piece is typed once the child has read the one before.
            for (const char* piece : {"\x1b[", "2", "4~q"}) {
                const long long before = ProcState::bytesRead(child.pid());
                child.type(piece);
                EXPECT_TRUE(ProcState::waitUntil(
                    [&] { return ProcState::bytesRead(child.pid()) > before; }));
            }
        },
        2);
    EXPECT_EQ(keys, "0.134 113.0 ");
}

TEST(Terminal, SmallWindowWaitsForTheGridAndDrawsWhenEnlarged) {
    PtyChild child(24, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            KeyInput::waitForKeyOrBreak();
        });
    });
    ASSERT_TRUE(child.waitForOutput(
        "Please make the window at least 80 x 30 (it is 80 x 24), or press ESC to quit."));
    EXPECT_EQ(child.output().find(hideCursor), std::string::npos);
    child.resize(30, 100);
    EXPECT_TRUE(child.waitForOutput("ready")) << child.output();
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

TEST(Terminal, EscAtTheEnlargeRequestFailsWithCode5) {
    PtyChild child(20, 60, [] {
        useLocale("C.UTF-8");
        return onConsole(showReady);
    });
    ASSERT_TRUE(child.waitForOutput("(it is 60 x 20)"));
    child.type("\x1b");
    EXPECT_EQ(child.exitStatus(), failed);
    EXPECT_TRUE(child.echoAndLineEditing());
}

TEST(Terminal, WindowShrunkLaterIsRepaintedWhenLargeAgain) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            KeyInput::waitUntilKeyReady();
            KeyInput::pollKey();
            Screen::printText(" again");
            KeyInput::waitForKeyOrBreak();
        });
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.resize(25, 80);
    ASSERT_TRUE(child.waitForOutput("(it is 80 x 25)."));
    const long long before = ProcState::bytesRead(child.pid());
    child.type("k");
    // " again" is printed while the window is small: the child has read the key and waits.
    ASSERT_TRUE(ProcState::waitUntil([&] {
        return ProcState::bytesRead(child.pid()) > before && ProcState::sleepsInPoll(child.pid());
    }));
    child.resize(30, 80);
    EXPECT_TRUE(child.waitForOutput("ready again")) << child.output();
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

struct EndCase {
    const char* name;
    int signal; // 0: the terminal hangs up
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, EndsTheKeyWaitAndGivesTheTerminalBack) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            KeyInput::waitUntilKeyReady();
        });
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    if (GetParam().signal != 0) {
        child.signal(GetParam().signal);
        EXPECT_EQ(child.exitStatus(1s), broke);
        EXPECT_TRUE(child.echoAndLineEditing());
    } else {
        child.hangUp();
        EXPECT_EQ(child.exitStatus(1s), broke); // no spinning on the dead terminal
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEnd,
                         ::testing::Values(EndCase{"SIGTERM", SIGTERM}, EndCase{"SIGHUP", SIGHUP},
                                           EndCase{"SIGQUIT", SIGQUIT}, EndCase{"hangUp", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, CtrlCBreaksTheLineEntryAtOnce) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            LineEntry::readAnswer("name: ");
        });
    });
    ASSERT_TRUE(child.waitForOutput("name: "));
    child.type("ab\x03");
    EXPECT_EQ(child.exitStatus(), broke);
    EXPECT_TRUE(child.echoAndLineEditing());
}

TEST(Terminal, CtrlCInTheMenuActsWithTheNextKey) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            for (;;) {
                KeyInput::waitUntilKeyReady();
                if (KeyInput::pollKey() == KeyUnit{'q', 0}) {
                    return;
                }
            }
        });
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::sleepsInPoll(child.pid()); }));
    const long long before = ProcState::bytesRead(child.pid());
    child.type("\x03");
    // The handler's wake-up byte is read, and the child waits again.
    ASSERT_TRUE(ProcState::waitUntil([&] {
        return ProcState::bytesRead(child.pid()) > before && ProcState::sleepsInPoll(child.pid());
    }));
    child.type("q"); // taken for the break, so the loop does not see it
    EXPECT_EQ(child.exitStatus(), broke);
}

TEST(Terminal, ItemsPrintedJustBeforeALongPauseAreShownDuringIt) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        showReady();
        KeyInput::waitUntilKeyReady();
        for (int i = 1; i <= 20; ++i) { // the items of one member
            TextScreen::moveCursor(15, 10);
            Screen::printText("item " + std::to_string(i) + "  ");
        }
        sleep(5); // a long log scan: no console call at all
        return 0;
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.type("x");
    // Only changed cells are written: "1" becomes "20" in columns 15 and 16.
    EXPECT_TRUE(child.waitForOutput("\x1b[15;15H20", 2s)) << child.output();
}

TEST(Terminal, KeyWaitUsesNoProcessorTime) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            KeyInput::waitUntilKeyReady();
        });
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::sleepsInPoll(child.pid()); }));
    const long before = child.cpuTicks();
    std::this_thread::sleep_for(500ms);
    EXPECT_LE(child.cpuTicks() - before, 1); // clock ticks are 10 ms
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

class FatalSignal : public ::testing::TestWithParam<int> {};

// A crash ends the program at once, without its own end; the handler still gives the terminal
// back before the signal takes its course.
TEST_P(FatalSignal, GivesTheTerminalBackBeforeTheProcessDies) {
    PtyChild child(30, 80, [] {
        useLocale("C.UTF-8");
        showReady();
        KeyInput::waitUntilKeyReady();
        return ok;
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    ASSERT_FALSE(child.echoAndLineEditing());
    child.signal(GetParam());
    EXPECT_NE(child.exitStatus(), ok);
    EXPECT_TRUE(child.echoAndLineEditing());
    EXPECT_NE(child.output().find(resetSequence + "\x1b[2;1H"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

bool sameSettings(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_cc[VMIN] == b.c_cc[VMIN];
}

// The child plays a shell that gives the console job the terminal and, when the job stops,
// leaves the terminal's settings as the job left them: only the job's own handler can have
// given them back. Then it continues the job in the foreground.
TEST(Terminal, CtrlZGivesTheSettingsBackUnderAShellThatDoesNotAndFgResumes) {
    PtyChild child(30, 80, []() -> int {
        useLocale("C.UTF-8");
        termios own{};
        tcgetattr(STDIN_FILENO, &own);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            ProcState::waitUntil([] { return tcgetpgrp(STDIN_FILENO) == getpid(); });
            _exit(onConsole([] {
                showReady();
                KeyInput::waitForKeyOrBreak();
            }));
        }
        setpgid(job, job);
        tcsetpgrp(STDIN_FILENO, job);
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status)) {
            return other;
        }
        termios stopped{};
        tcgetattr(STDIN_FILENO, &stopped);
        kill(job, SIGCONT);
        waitpid(job, &status, 0);
        if (!sameSettings(own, stopped)) {
            return settingsNotRestored;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : other;
    });
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.type("\x1a");
    // Continued, the job takes raw input again and repaints after its reset sequence.
    ASSERT_TRUE(child.waitForOutput(resetSequence));
    ASSERT_TRUE(child.waitForOutput("ready", 5s, child.output().find(resetSequence)))
        << child.output();
    ASSERT_TRUE(ProcState::waitUntil([&] { return !child.echoAndLineEditing(); }));
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

// A terminal that reports no window size (0 x 0) is asked where the cursor stops far right and
// down.
TEST(Terminal, WindowWithoutASizeIsMeasuredWithACursorReport) {
    PtyChild child(0, 0, [] {
        useLocale("C.UTF-8");
        return onConsole([] {
            showReady();
            KeyInput::waitForKeyOrBreak();
        });
    });
    ASSERT_TRUE(child.waitForOutput("\x1b[999;999H\x1b[6n"));
    child.type("\x1b[30;80R");
    EXPECT_TRUE(child.waitForOutput("ready")) << child.output();
    child.type("x");
    EXPECT_EQ(child.exitStatus(), ok);
}

struct ReportCase {
    const char* name;
    const char* answer; // "": the terminal does not answer
    const char* request;
};

class ReportedSize : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportedSize, TooSmallOrNoneShowsTheRequestWithThatSize) {
    PtyChild child(0, 0, [] {
        useLocale("C.UTF-8");
        return onConsole(showReady);
    });
    ASSERT_TRUE(child.waitForOutput("\x1b[6n"));
    child.type(GetParam().answer);
    ASSERT_TRUE(child.waitForOutput(GetParam().request)) << child.output();
    child.type("\x1b");
    EXPECT_EQ(child.exitStatus(), failed);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReportedSize,
                         ::testing::Values(ReportCase{"None", "",
                                                      "(it is 0 x 0), or press ESC to quit."},
                                           ReportCase{"TooSmall", "\x1b[24;80R",
                                                      "(it is 80 x 24), or press ESC to quit."}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
