#pragma once

#include <memory>

#include "console/terminal_port.h"

// The terminal as the console uses it: taking it over and giving it back, keeping it showing
// the grid, and acting on window changes and continuation after a stop.
namespace ConsoleSession {

// The terminal in use: the process's own unless tests put another in its place.
TerminalPort& port();
// Puts port in place of the terminal, with the session not started (tests).
void usePort(std::unique_ptr<TerminalPort> port);

// Takes the terminal over, unless already done. While the window is smaller than the grid it
// shows a request to enlarge it and waits; ESC or Ctrl+C there fails with ConsoleFailure.
void start();
// Shows the grid a last time and gives the terminal back; idempotent.
void stop();

// Makes the terminal show the grid now.
void flush();
// After a print item: acts on window changes, and writes the changes at a bounded rate.
void printed();
// Waits for the terminal (a key, a signal, or timeoutMs); shows the grid first.
void waitForTerminal(int timeoutMs);
// Acts on window changes and on continuation after a stop.
void service();

} // namespace ConsoleSession
