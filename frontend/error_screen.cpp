#include "frontend/error_screen.h"

#include "console/screen.h"
#include "console/text_screen.h"

void showErrorScreen() {
    TextScreen::clearScreen();
    Screen::printText("File not found!");
    TextScreen::endLine();
    Screen::printText("Input files must be in same directory with this program.");
    TextScreen::endLine();
}
