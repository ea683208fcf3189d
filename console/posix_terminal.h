#pragma once

#include <memory>

#include "console/terminal_port.h"

// The process's terminal: input on standard input, output on standard output.
std::unique_ptr<TerminalPort> makePosixTerminal();

// Whether a locale name (LC_ALL, else LC_CTYPE, else LANG) selects UTF-8.
bool localeIsUtf8(const char* name);
