#include "frontend/help_screen.h"

#include <array>

#include "console/key_input.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "frontend/title_block.h"

namespace {

// Each page's rows 4 to 28; an empty text is an empty row. The first page says what the program
// is for; the second, the formats, rosters, jobs and command line that it has beside that.
constexpr std::array<const char*, 25> firstPage = {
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
    "(delimited with any character including TAB or any number of spaces).",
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

constexpr std::array<const char*, 25> secondPage = {
    "The log's format is told from its first bytes, each time it is read:",
    "- ADIF (.adi): a record is one contact, however many lines it takes; it is a",
    "  contact with a member when its CALL field, or a part of it between \"/\", is",
    "  the member's call.",
    "- Cabrillo (START-OF-LOG:): each QSO: line, by its received call.",
    "- any other text: one contact a line, as on the first page.",
    "--lines reads every log as plain lines.",
    "",
    "The list may be a roster with columns (split by , ; | or TAB): its columns are",
    "found by their header, or the call's by the field that holds callsigns. Other",
    "calls, numbers and membership dates are taken too: a member's other calls",
    "count as its own, and a dated contact only while the station was a member.",
    "--list-as-calls reads the list as one callsign a line.",
    "",
    "The jobs (the key, or the character typed):",
    "  F1 @  find only single record of any Member",
    "  F2 #  find all records",
    "  F3 $  find single record of any Member on each band",
    "  F4 %  find single record of any Member on each band and mode",
    "  F5 &  list Members worked and not worked    F10 +  help    ESC  quit",
    "Without the screen: callsieve --log LOG --list LIST --output OUT",
    "  [--all|--first|--per-band|--per-band-mode|--summary] [--mode TEXT]",
    "",
    "The mode: in a plain log it is found as typed, byte for byte (CW is not cw);",
    "in ADIF (MODE or SUBMODE) and Cabrillo (the mode field) in any case.",
};

constexpr const char* closingLine = "                       *** Hit any key to continue ***";

// Draws one page and waits for one key, which is discarded.
void showPage(const std::array<const char*, 25>& rows) {
    TextScreen::clearScreen();
    drawTitleBlock();
    TextScreen::setColour(PcColour::lightGrey);
    for (const char* row : rows) {
        Screen::printText(row);
        TextScreen::endLine();
    }
    TextScreen::setColour(PcColour::yellow);
    Screen::printText(closingLine);
    TextScreen::endLine();
    KeyInput::waitForKey();
}

} // namespace

void showHelpScreen() {
    showPage(firstPage);
    showPage(secondPage);
}
