#include "frontend/window_hold.h"

#include <cstdio>

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"

namespace {

constexpr const char* request = "Press any key to close this window.";

void waitOnTheScreen() {
    try {
        TextScreen::moveCursor(TextScreen::rows, 1);
        TextScreen::setColour(PcColour::lightGrey);
        Screen::printText(request);
        ConsoleSession::present();
        KeyInput::discardTyped();
        KeyInput::waitForKeyOrBreak();
    } catch (const BreakRequest&) {
    }
}

// Below the text on standard output and error, which are the console's.
void waitBelowText() {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s", request);
    std::fflush(stderr);
    try {
        ConsoleSession::waitForKeyOutside();
    } catch (const ConsoleFailure&) {
    }
}

} // namespace

void keepWindowForReading() {
    if (!ConsoleSession::port().closesWithProgram()) {
        return;
    }
    if (ConsoleSession::started()) {
        waitOnTheScreen();
    } else {
        waitBelowText();
    }
}
