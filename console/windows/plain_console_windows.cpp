#include "console/plain_console.h"

#include <windows.h>

#include "console/windows/windows_signals.h"

namespace PlainConsole {

void watchBreaks() {
    WindowsSignals::install();
}

bool breakRequested() {
    return WindowsSignals::takeBreak() || WindowsSignals::endRequested();
}

bool errorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

} // namespace PlainConsole
