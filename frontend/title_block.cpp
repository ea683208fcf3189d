/*
 * Prints the title lines from the cursor's current position, so a caller that wants them at the
 * top clears the screen first, as drawStartScreen does.
 */
#include "frontend/title_block.h"

#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"

namespace {

constexpr const char* titleLines[] = {
    "CALLSIEVE v. 1.00",
    "Utility for extracting callsigns by a list from the log",
    "Written by the CALLSIEVE authors - 73 and good DX!",
};

} // namespace

void drawTitleBlock() {
    TextScreen::setColour(PcColour::lightCyan);
    for (const char* line : titleLines) {
        Screen::printText(line);
        TextScreen::endLine();
    }
}
