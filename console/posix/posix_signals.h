#pragma once

// What arrives asynchronously on a POSIX terminal: the break request, the signals that end the
// program, window changes, continuation after a stop, and a terminal that has gone away.
// Handlers only set flags and wake the key wait through a pipe; the console takes the flags at
// its check points.
namespace PosixSignals {

// Installs the handlers once (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, the
// fatal signals and the other signals that end the process, which give the terminal back
// first) and registers the terminal's restore with std::atexit. SIGPIPE and SIGXFSZ are set for
// the whole process at its start (ProcessSignals). Fails with ConsoleFailure when the wake-up
// pipe or a handler cannot be set up.
void install();
// The read end of the pipe that every handler writes a byte to; -1 before install.
int wakeFd();
void drainWakeFd();

bool takeBreak(); // true once per Ctrl+C
bool takeResized();
bool takeContinued();
// SIGTERM, SIGHUP or SIGQUIT has arrived; stays set.
bool endRequested();

} // namespace PosixSignals
