#include "frontend/start_screen.h"

#include "console/key_input.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "frontend/screen_layout.h"
#include "frontend/title_block.h"

namespace {

struct MenuEntry {
    int row;
    const char* keyName;
    const char* description;
};

constexpr MenuEntry menuEntries[] = {
    {Layout::uniqueEntryRow, "[F1]", " - find only single record of any Member"},
    {Layout::allRecordsEntryRow, "[F2]", " - find all records"},
    {Layout::perBandEntryRow, "[F3]", " - find single record of any Member on each band"},
    {Layout::perBandModeEntryRow, "[F4]",
     " - find single record of any Member on each band and mode"},
    {Layout::summaryEntryRow, "[F5]", " - list Members worked and not worked"},
    {Layout::quitEntryRow, "[ESC]", " - quit"},
    {Layout::helpEntryRow, "[F10]", " - help"},
};

// The menu's keys as the key poll gives them: ESC, and the texts of F10 and F1 to F5.
struct MenuKey {
    KeyUnit unit;
    MenuChoice choice;
};

constexpr MenuKey menuKeys[] = {
    {{27, 0}, MenuChoice::quit},     {{'+', 0}, MenuChoice::help},
    {{'@', 0}, MenuChoice::unique},  {{'#', 0}, MenuChoice::allRecords},
    {{'$', 0}, MenuChoice::perBand}, {{'%', 0}, MenuChoice::perBandMode},
    {{'&', 0}, MenuChoice::summary},
};

void drawMenu() {
    for (const MenuEntry& entry : menuEntries) {
        TextScreen::moveCursor(entry.row, Layout::itemColumn);
        TextScreen::setColour(PcColour::yellow);
        Screen::printText(entry.keyName);
        TextScreen::setColour(PcColour::lightGrey);
        Screen::printText(entry.description);
        TextScreen::endLine();
    }
}

} // namespace

void drawStartScreen() {
    Screen::setUpScreen();
    TextScreen::clearScreen();
    KeyInput::checkBreak();
    KeyInput::resetKeys();
    KeyInput::assignFunctionKey(1, "@");
    KeyInput::assignFunctionKey(2, "#");
    KeyInput::assignFunctionKey(3, "$");
    KeyInput::assignFunctionKey(4, "%");
    KeyInput::assignFunctionKey(5, "&");
    KeyInput::assignFunctionKey(10, "+");
    drawTitleBlock();
    TextScreen::endLine();
    TextScreen::endLine();
    drawMenu();
}

MenuChoice waitMenuChoice() {
    for (;;) {
        const KeyUnit key = KeyInput::waitForKey();
        for (const MenuKey& entry : menuKeys) {
            if (key == entry.unit) {
                return entry.choice;
            }
        }
    }
}
