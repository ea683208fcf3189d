#pragma once

// What arrives asynchronously: the break request, the signals that end the program, window
// changes, continuation after a stop, and a terminal that has gone away. Handlers only set flags
// and wake the key wait through a pipe; the console acts on the flags at its check points.
namespace ConsoleSignals {

// Installs the handlers once (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT and
// the fatal signals) and registers the terminal's restore with std::atexit.
void install();
// The read end of the pipe that every handler writes a byte to; -1 before install.
int wakeFd();
void drainWakeFd();

void requestBreak(); // as Ctrl+C does
bool takeBreak();    // true once per request
void clearBreak();

void requestEnd();   // as SIGTERM, SIGHUP and SIGQUIT do; stays set
void loseTerminal(); // stays set
bool terminalLost();
// The program must end: a signal asked for it, or the terminal has gone away.
bool endRequested();

bool takeResized();
bool takeContinued();
void noteResized(); // as SIGWINCH does

// Every flag back to clear (tests).
void reset();

} // namespace ConsoleSignals
