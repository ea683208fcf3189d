#include "frontend/window_hold.h"

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"

void keepWindowForReading() {
    if (!ConsoleSession::port().closesWithProgram()) {
        return;
    }
    try {
        TextScreen::moveCursor(TextScreen::rows, 1);
        TextScreen::setColour(PcColour::lightGrey);
        Screen::printText("Press any key to close this window.");
        KeyInput::waitForKeyOrBreak();
    } catch (const BreakRequest&) {
    }
}
