#pragma once

#include <string>
#include <string_view>

// Runs the console without a terminal, for tests of code that draws or reads keys.
namespace ConsoleTesting {

// Replaces the terminal with an in-memory fake of 80 x 30 and resets every console state
// (grid, colour, cursor, function-key texts, pending expansion, break flag, queued bytes).
// A key wait with no typed bytes left ends in BreakRequest, as if the terminal had gone away.
void useFakeTerminal();
// Queues bytes as if typed at the terminal; they are decoded as terminal bytes (escape
// sequences become extended keys, 127 becomes Backspace). Each call is one arrival: an ESC at
// the end of one is the ESC key, while ESC and a letter in one call are Alt with the letter.
void typeBytes(std::string_view bytes);
// A break request, as Ctrl+C makes it.
void requestBreak();
// Every byte the fake terminal has received so far (escape sequences included), after the
// grid's latest changes have been written to it.
std::string terminalOutput();

// The fake window changes size, as SIGWINCH reports it.
void resizeFakeTerminal(int rows, int columns);
// A signal that ends the program (SIGTERM, SIGHUP, SIGQUIT) has arrived.
void requestEnd();

} // namespace ConsoleTesting
