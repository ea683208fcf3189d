#include "frontend/help_screen.h"

#include "console/key_input.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "frontend/title_block.h"

namespace {

// Rows 4 to 28; an empty text is an empty row.
constexpr const char* helpRows[] = {
    "This utility is developed for award chasers who needs extraction of QSO",
    "records with stations listed in a separate list. This is useful if you need",
    "to list contacts with club members, stations working from a particular area",
    "or stations valid for an award.",
    "",
    "Two input files are necessary:",
    "",
    "- your log file in any format, only limitation is that each QSO must be a",
    "separate line terminated with EOL (ENTER or 0D0A hex). The QSO record may",
    "contain any character including special ASCII ones. WARNING! The program does",
    "not work with binaries. You should export your log file to ASCII format",
    "(delimited with any character including TAB or any number of spaces.",
    "",
    "- a list of callsigns to be selected. Each line may contain the call only (no",
    "membership numbers or other identifiers).",
    "",
    "The output file has the same format as input file and lines are not truncated.",
    "All data and delimiting characters are present.",
    "",
    "There is possible to select contacts worked on particular mode (optional).",
    "Simply enter the mode to be selected, if no mode filter is desired, hit just",
    "ENTER. You should enter the mode in the same format as in the log. There is",
    "no 'built-in' mode so you may enter any mode identifier (CW or A1A, must be",
    "only the same as in your log file).",
    "",
};

constexpr const char* closingLine = "                       *** Hit any key to continue ***";

} // namespace

void showHelpScreen() {
    TextScreen::clearScreen();
    drawTitleBlock();
    TextScreen::setColour(PcColour::lightGrey);
    for (const char* row : helpRows) {
        Screen::printText(row);
        TextScreen::endLine();
    }
    TextScreen::setColour(PcColour::yellow);
    Screen::printText(closingLine);
    TextScreen::endLine();
    KeyInput::waitForKey();
}
