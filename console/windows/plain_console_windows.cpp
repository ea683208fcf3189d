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

namespace {

bool isConsole(DWORD stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != FALSE;
}

} // namespace

bool outputIsTerminal() {
    return isConsole(STD_OUTPUT_HANDLE);
}

bool errorIsTerminal() {
    return isConsole(STD_ERROR_HANDLE);
}

} // namespace PlainConsole
