#include "console/key_input.h"

#include <array>
#include <string>

#include "console/console_failure.h"
#include "console/console_session.h"

namespace KeyInput {
namespace {

constexpr std::size_t longestText = 15;

std::array<std::string, 12> functionTexts;
std::string pendingExpansion;

// F1 to F12 by scan code: 0 to 11, or -1 for any other key.
int functionKeyIndex(KeyUnit unit) {
    if (unit.code != 0) {
        return -1;
    }
    if (unit.scanCode >= ScanCode::f1 && unit.scanCode <= ScanCode::f10) {
        return unit.scanCode - ScanCode::f1;
    }
    if (unit.scanCode == ScanCode::f11 || unit.scanCode == ScanCode::f12) {
        return unit.scanCode - ScanCode::f11 + 10;
    }
    return -1;
}

KeyUnit firstOfExpansion() {
    const KeyUnit unit{static_cast<unsigned char>(pendingExpansion.front()), 0};
    pendingExpansion.erase(0, 1);
    return unit;
}

bool unitReady() {
    return !pendingExpansion.empty() || ConsoleSession::keyReady();
}

std::optional<KeyUnit> nextUnit() {
    if (!pendingExpansion.empty()) {
        return firstOfExpansion();
    }
    const std::optional<KeyUnit> key = ConsoleSession::pollKey();
    if (!key) {
        return key;
    }
    if (const int index = functionKeyIndex(*key); index >= 0 && !functionTexts[index].empty()) {
        pendingExpansion = functionTexts[index];
        return firstOfExpansion();
    }
    return key;
}

// A signal that ends the program, or a console that has gone away.
void checkEnd() {
    if (ConsoleSession::endRequested()) {
        throw BreakRequest{};
    }
}

// One wait for the console: shows the grid first; the end check takes what it reported.
void waitForConsole() {
    ConsoleSession::wait(-1);
    checkEnd();
}

} // namespace

void resetKeys() {
    functionTexts.fill({});
    pendingExpansion.clear();
    ConsoleSession::clearBreak();
}

void assignFunctionKey(int key, std::string_view text) {
    if (key < 1 || key > 12) {
        throw ConsoleFailure("function key " + std::to_string(key) + " is outside F1 to F12");
    }
    functionTexts[key - 1] = std::string(text.substr(0, longestText));
}

std::optional<KeyUnit> pollKey() {
    checkEnd(); // takes the console's events
    if (!unitReady()) {
        ConsoleSession::present();
        return std::nullopt;
    }
    checkBreak();
    return nextUnit();
}

void waitUntilKeyReady() {
    checkEnd();
    while (!unitReady()) {
        waitForConsole();
    }
}

KeyUnit waitForKey() {
    for (;;) {
        waitUntilKeyReady();
        if (const std::optional<KeyUnit> unit = pollKey()) {
            return *unit;
        }
    }
}

KeyUnit waitForKeyOrBreak() {
    for (;;) {
        checkBreak();
        if (const std::optional<KeyUnit> unit = nextUnit()) {
            return *unit;
        }
        waitForConsole();
    }
}

void checkBreak() {
    checkEnd(); // takes the console's events
    actOnBreak();
}

void actOnBreak() {
    if (ConsoleSession::takeBreak()) {
        discardTyped();
        throw BreakRequest{};
    }
}

void discardTyped() {
    pendingExpansion.clear();
    ConsoleSession::discardInput();
}

} // namespace KeyInput
