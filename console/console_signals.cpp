#include "console/console_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "console/terminal_mode.h"

namespace ConsoleSignals {
namespace {

volatile std::sig_atomic_t breakFlag = 0;
volatile std::sig_atomic_t endFlag = 0;
volatile std::sig_atomic_t lostFlag = 0;
volatile std::sig_atomic_t resizedFlag = 0;
volatile std::sig_atomic_t continuedFlag = 0;
volatile std::sig_atomic_t continuations = 0; // SIGCONTs received, for the stop below

// Reads and clears a flag that a signal handler sets.
bool takeFlag(volatile std::sig_atomic_t& flag) {
    const bool set = flag != 0;
    flag = 0;
    return set;
}

int wakePipe[2] = {-1, -1};
bool installed = false;

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousFatal[sizeof fatalSignals / sizeof fatalSignals[0]];

void wake() {
    const int savedErrno = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void onBreak(int) {
    breakFlag = 1;
    wake();
}

void onEnd(int) {
    endFlag = 1;
    wake();
}

void onResize(int) {
    resizedFlag = 1;
    wake();
}

void onContinue(int) {
    continuations = continuations + 1;
    continuedFlag = 1;
    wake();
}

void setHandler(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // file reads and writes elsewhere must not see EINTR
    sigaction(signal, &action, previous);
}

// Ctrl+Z: give the terminal back, stop as the default action would, and when continued ask
// for raw input and a full repaint. A continuation that arrives before the stop has taken
// effect (fg typed at once, or sent to a job whose shell script stopped first) voids the stop:
// stopping after it would leave the program stopped with nobody to continue it. So the stop is
// raised while this handler still blocks it, which lets any later SIGCONT discard it, and it is
// discarded here when a SIGCONT came before.
void onStop(int) {
    const int savedErrno = errno;
    const std::sig_atomic_t continuationsBefore = continuations;
    TerminalMode::restore();
    setHandler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    if (continuations != continuationsBefore) {
        setHandler(SIGTSTP, SIG_IGN); // discards the pending stop
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // the process stops here, unless discarded
    setHandler(SIGTSTP, onStop);
    continuedFlag = 1;
    wake();
    errno = savedErrno;
}

// A crash: give the terminal back, then let the signal take its earlier course.
void onFatal(int signal) {
    TerminalMode::restore();
    for (std::size_t i = 0; i < sizeof fatalSignals / sizeof fatalSignals[0]; ++i) {
        if (fatalSignals[i] == signal) {
            sigaction(signal, &previousFatal[i], nullptr);
        }
    }
    raise(signal);
}

} // namespace

void install() {
    if (installed) {
        return;
    }
    installed = true;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    setHandler(SIGINT, onBreak);
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        setHandler(signal, onEnd);
    }
    setHandler(SIGWINCH, onResize);
    setHandler(SIGCONT, onContinue);
    setHandler(SIGTSTP, onStop);
    for (std::size_t i = 0; i < sizeof fatalSignals / sizeof fatalSignals[0]; ++i) {
        setHandler(fatalSignals[i], onFatal, &previousFatal[i]);
    }
    std::atexit(TerminalMode::restore);
}

int wakeFd() {
    return wakePipe[0];
}

void drainWakeFd() {
    char bytes[64];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

void requestBreak() {
    breakFlag = 1;
}

bool takeBreak() {
    return takeFlag(breakFlag);
}

void clearBreak() {
    breakFlag = 0;
}

void requestEnd() {
    endFlag = 1;
}
void loseTerminal() {
    lostFlag = 1;
}
bool terminalLost() {
    return lostFlag != 0;
}
bool endRequested() {
    return endFlag != 0 || lostFlag != 0;
}

bool takeResized() {
    return takeFlag(resizedFlag);
}

bool takeContinued() {
    return takeFlag(continuedFlag);
}

void noteResized() {
    resizedFlag = 1;
}

void reset() {
    breakFlag = 0;
    endFlag = 0;
    lostFlag = 0;
    resizedFlag = 0;
    continuedFlag = 0;
}

} // namespace ConsoleSignals
