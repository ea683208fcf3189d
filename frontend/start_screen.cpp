#include "frontend/start_screen.h"

#include "console/key_input.h"
#include "console/text_screen.h"
#include "frontend/title_block.h"
#include "frontend/wait_key.h"

namespace {

struct MenuEntry {
    int row;
    const char* keyName;
    const char* description;
};

constexpr MenuEntry menuEntries[] = {
    {6, "[F1]", " - find only single record of any Member"},
    {7, "[F2]", " - find all records"},
    {8, "[ESC]", " - quit"},
    {10, "[F10]", " - help"},
};

constexpr int menuColumn = 10;

void drawMenu() {
    for (const MenuEntry& entry : menuEntries) {
        TextScreen::moveCursor(entry.row, menuColumn);
        TextScreen::setColour(14);
        TextScreen::printText(entry.keyName);
        TextScreen::setColour(7);
        TextScreen::printText(entry.description);
        TextScreen::endLine();
    }
}

} // namespace

void drawStartScreen(RunCounters& counters) {
    TextScreen::setUpScreen();
    TextScreen::clearScreen();
    KeyInput::checkBreak();
    KeyInput::resetKeys();
    counters = RunCounters{};
    KeyInput::assignFunctionKey(1, "@");
    KeyInput::assignFunctionKey(2, "#");
    KeyInput::assignFunctionKey(10, "+");
    drawTitleBlock();
    TextScreen::endLine();
    TextScreen::endLine();
    drawMenu();
}

MenuChoice waitMenuChoice() {
    for (;;) {
        const std::string key = waitForKey();
        if (key == "\x1b") {
            return MenuChoice::quit;
        }
        if (key == "+") {
            return MenuChoice::help;
        }
        if (key == "@") {
            return MenuChoice::unique;
        }
        if (key == "#") {
            return MenuChoice::allRecords;
        }
    }
}
