#include "frontend/error_screen.h"

#include "console/text_screen.h"

void showErrorScreen() {
    TextScreen::clearScreen();
    TextScreen::printText("File not found!");
    TextScreen::endLine();
    TextScreen::printText("Input files must be in same directory with this program.");
    TextScreen::endLine();
}
