#include "console/posix/posix_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "console/console_failure.h"
#include "console/posix/terminal_mode.h"

namespace PosixSignals {
namespace {

// Lock-free, so that handlers may set them and the program read and clear them in one step.
using Flag = std::atomic<bool>;
static_assert(Flag::is_always_lock_free);

Flag breakFlag{false};
Flag endFlag{false};
Flag resizedFlag{false};
Flag continuedFlag{false};
std::atomic<int> continuations{0}; // SIGCONTs received, for the stop below
static_assert(std::atomic<int>::is_always_lock_free);

int wakePipe[2] = {-1, -1};
bool installed = false;

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousFatal[std::size(fatalSignals)];

// The other signals whose default action ends the process. The program has no use for them, so
// they keep that action, once the terminal is given back.
constexpr int endingSignals[] = {
    SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void wake() {
    const int savedErrno = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void onBreak(int) {
    breakFlag = true;
    wake();
}

void onEnd(int) {
    endFlag = true;
    wake();
}

void onResize(int) {
    resizedFlag = true;
    wake();
}

void onContinue(int) {
    ++continuations;
    continuedFlag = true;
    wake();
}

// Returns false when the handler could not be set; only the handlers themselves ignore that.
bool trySetHandler(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // file reads and writes elsewhere must not see EINTR
    return sigaction(signal, &action, previous) == 0;
}

void setHandler(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    if (!trySetHandler(signal, handler, previous)) {
        throw ConsoleFailure("the handler of signal " + std::to_string(signal) +
                             " cannot be set: " + std::strerror(errno));
    }
}

// Ctrl+Z: give the terminal back, stop as the default action would, and when continued ask
// for raw input and a full repaint. A continuation that arrives before the stop has taken
// effect (fg typed at once, or sent to a job whose shell script stopped first) voids the stop:
// stopping after it would leave the program stopped with nobody to continue it. So the stop is
// raised while this handler still blocks it, which lets any later SIGCONT discard it, and it is
// discarded here when a SIGCONT came before.
void onStop(int) {
    const int savedErrno = errno;
    const int continuationsBefore = continuations;
    TerminalMode::restore();
    trySetHandler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    if (continuations != continuationsBefore) {
        trySetHandler(SIGTSTP, SIG_IGN); // discards the pending stop
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // the process stops here, unless discarded
    trySetHandler(SIGTSTP, onStop);
    continuedFlag = true;
    wake();
    errno = savedErrno;
}

// A crash: give the terminal back, then let the signal take its earlier course.
void onFatal(int signal) {
    TerminalMode::restore();
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i] == signal) {
            sigaction(signal, &previousFatal[i], nullptr);
        }
    }
    raise(signal);
}

// Ends the process by the signal's default action, so that its parent sees which signal it
// was; the signal stays blocked until the handler returns, and then takes effect.
void onEnding(int signal) {
    TerminalMode::restore();
    trySetHandler(signal, SIG_DFL);
    raise(signal);
}

// A signal that the program was started with ignored stays ignored.
void setEndingHandler(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
        return;
    }
    setHandler(signal, onEnding);
}

} // namespace

void install() {
    if (installed) {
        return;
    }
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw ConsoleFailure(std::string("the console's wake-up pipe cannot be made: ") +
                             std::strerror(errno));
    }
    setHandler(SIGINT, onBreak);
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
        setHandler(signal, onEnd);
    }
    setHandler(SIGWINCH, onResize);
    setHandler(SIGCONT, onContinue);
    setHandler(SIGTSTP, onStop);
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        setHandler(fatalSignals[i], onFatal, &previousFatal[i]);
    }
    for (const int signal : endingSignals) {
        setEndingHandler(signal);
    }
    std::atexit(TerminalMode::restore);
    installed = true;
}

int wakeFd() {
    return wakePipe[0];
}

void drainWakeFd() {
    char bytes[64];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

namespace {

// The events are looked for at every print: a plain load first, so that the usual case
// (nothing happened) costs no locked exchange.
bool take(Flag& flag) {
    return flag.load(std::memory_order_relaxed) && flag.exchange(false);
}

} // namespace

bool takeBreak() {
    return take(breakFlag);
}

bool takeResized() {
    return take(resizedFlag);
}

bool takeContinued() {
    return take(continuedFlag);
}

bool endRequested() {
    return endFlag;
}

} // namespace PosixSignals
