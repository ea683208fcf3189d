#pragma once

#include <memory>
#include <optional>

#include "console/console_port.h"

// The console as the program uses it: taking it over and giving it back, the request to enlarge
// a small window, keeping the console showing the grid at a bounded rate, and the events it
// reports (breaks, ends, window changes, continuation after a stop).
namespace ConsoleSession {

// The console in use: the system's own unless tests put another in its place.
ConsolePort& port();
// Puts port in place of the console, with the session not started and no event pending (tests).
void usePort(std::unique_ptr<ConsolePort> port);

// Takes the console over, unless already done. A window of the program's own that is smaller
// than the grid is set to the grid's size where the console allows it; while the window is still
// smaller, it shows a request to enlarge it and waits; ESC or Ctrl+C there fails with
// ConsoleFailure.
void start();
// Whether start has taken the console over and stop has not yet given it back.
bool started();
// Shows the grid a last time and gives the console back; in a window too small for the grid,
// the grid's rows that hold text are left as plain lines instead. Idempotent.
void stop();

// Makes the console show the grid now.
void present();
// After a print: presents the changes at a bounded rate. The print's break check has
// just acted on the events, so they are not taken again here.
void printed();
// During long work between prints, as often as the work likes: every few milliseconds it
// acts on the events and shows the changes held back once they are due. Returns whether the
// program must end.
bool heartbeat();

// Whether a key unit can be taken; takes nothing.
bool keyReady();
// The next key unit typed; never waits and leaves breaks to KeyInput.
std::optional<KeyUnit> pollKey();
// Waits for the console (a key, an event, or timeoutMs); shows the grid first.
void wait(int timeoutMs);
// Drops the keys typed and not yet taken.
void discardInput();
// Outside the session (after text printed as plain lines): takes the console over for one key,
// dropping the keys typed before, and gives it back with the text left as it stands. A break or
// an end also ends the wait. Fails with ConsoleFailure when there is no console.
void waitForKeyOutside();

// True once per break (Ctrl+C or Ctrl+Break) among the events taken so far (by endRequested
// or heartbeat); takes no new events, so that a print takes them once.
bool takeBreak();
void clearBreak();
// Takes the console's events (a window change shows the grid or the request), then tells
// whether the program must end: a signal or the console asked for it; stays set.
bool endRequested();

} // namespace ConsoleSession
