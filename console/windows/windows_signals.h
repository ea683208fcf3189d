#pragma once

#include <windows.h>

// The console's control handler: Ctrl+C and Ctrl+Break as breaks, a closed window, a logoff or
// a shutdown as the end of the program. The handler runs on a thread of its own; it only sets
// flags and the wake-up event.
namespace WindowsSignals {

// Sets the handler, once.
void install();
// Set by the handler, for the key wait to wait on beside the console's input.
HANDLE wakeEvent();

bool breakPending();
bool takeBreak(); // true once per break
// A close, logoff or shutdown has come; stays set.
bool endRequested();

// While the console is taken over, an end waits (a few seconds at most) for it to be given
// back, so that the last screen and the whole lines are kept.
void consoleTaken();
void consoleGivenBack();

} // namespace WindowsSignals
