#include "console/screen.h"

#include <string>

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/key_input.h"
#include "console/number_format.h"
#include "console/text_screen.h"

namespace Screen {
namespace {

void print(std::string_view text) {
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

std::string charOf(int code) {
    if (code < 0 || code > 255) {
        throw ConsoleFailure("character code " + std::to_string(code) + " is outside 0 to 255");
    }
    return std::string(1, static_cast<char>(code));
}

void printText(std::string_view text) {
    print(text);
}

void printNumber(double value) {
    print(formatNumber(value));
}

void heartbeat() {
    if (ConsoleSession::heartbeat()) {
        throw BreakRequest{};
    }
    KeyInput::actOnBreak();
}

} // namespace Screen
