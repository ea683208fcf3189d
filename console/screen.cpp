#include "console/screen.h"

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/text_screen.h"

namespace Screen {
namespace {

void printItem(std::string_view text) {
    KeyInput::checkBreak();
    TextScreen::placeItem(text.size());
    TextScreen::writeText(text);
    ConsoleSession::printed();
}

} // namespace

void setUpScreen() {
    ConsoleSession::start();
    TextScreen::establish();
}

void restoreScreen() {
    ConsoleSession::stop();
}

void printText(std::string_view text) {
    printItem(text);
}

void printNumber(double value) {
    printItem(TextScreen::formatNumber(value));
}

void heartbeat() {
    if (ConsoleSession::heartbeat()) {
        throw BreakRequest{};
    }
}

} // namespace Screen
