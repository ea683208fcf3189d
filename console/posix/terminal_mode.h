#pragma once

#include <string_view>

#include <termios.h>

// The terminal's own settings, saved when the console takes it over and given back at the end.
// restore() uses only async-signal-safe calls, so that signal handlers and std::atexit can run it.
namespace TerminalMode {

// Saves the settings of the terminal on inFd; false when it is no terminal.
bool save(int inFd, int outFd);
// The settings of raw input made from the terminal's own: no echo, no line editing (IEXTEN
// included, so that Ctrl+V and Ctrl+O arrive as keys), no flow control, no translation of Enter;
// signals stay on (Ctrl+C, Ctrl+Z, Ctrl+\); one byte at a time.
termios rawFrom(const termios& own);
// Raw input on the terminal; false when the terminal refuses the settings.
bool enterRaw();
// The bytes restore() writes before it gives the settings back.
void setResetSequence(std::string_view bytes);
// Gives the settings back, once per enterRaw().
void restore();
unsigned char eraseCode();

} // namespace TerminalMode
