#include "console/windows/windows_signals.h"

#include <atomic>

namespace WindowsSignals {
namespace {

std::atomic<bool> breakPressed{false};
std::atomic<bool> endAsked{false};
HANDLE wake = nullptr;
HANDLE givenBack = nullptr; // set while the console is not taken over

// How long a closing window, a logoff or a shutdown waits for the program to give the console
// back; Windows ends the process after about five seconds in any case.
constexpr DWORD endGraceMs = 4500;

BOOL WINAPI onControl(DWORD type) {
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        breakPressed = true;
        SetEvent(wake);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // Windows ends the process as soon as this returns: hold it until the program has kept
        // its whole lines and given the console back.
        endAsked = true;
        SetEvent(wake);
        WaitForSingleObject(givenBack, endGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void install() {
    if (wake != nullptr) {
        return;
    }
    wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    givenBack = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    SetConsoleCtrlHandler(onControl, TRUE);
}

HANDLE wakeEvent() {
    return wake;
}

bool breakPending() {
    return breakPressed;
}

bool takeBreak() {
    return breakPressed.exchange(false);
}

bool endRequested() {
    return endAsked;
}

void consoleTaken() {
    ResetEvent(givenBack);
}

void consoleGivenBack() {
    SetEvent(givenBack);
}

} // namespace WindowsSignals
