#include "frontend/error_screen.h"

#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"

namespace {

constexpr int causeRow = 4;

// Word by word, so that the placement rule breaks a long cause between words.
void printWords(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        Screen::printText(text.substr(0, length));
        text.remove_prefix(length);
    }
}

} // namespace

void showErrorScreen(const ErrorKind& kind, std::string_view cause) {
    TextScreen::clearScreen();
    Screen::printText(kind.heading);
    TextScreen::endLine();
    Screen::printText(kind.advice);
    TextScreen::endLine();
    if (!cause.empty()) {
        TextScreen::moveCursor(causeRow, 1);
        TextScreen::setColour(PcColour::lightGrey);
        printWords(cause);
        TextScreen::endLine();
    }
}
