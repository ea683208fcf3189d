#include "console/key_input.h"

#include <array>
#include <optional>
#include <string>

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/console_signals.h"
#include "console/key_input_state.h"
#include "console/key_queue.h"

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
    if (unit.scanCode >= 59 && unit.scanCode <= 68) {
        return unit.scanCode - 59;
    }
    if (unit.scanCode == 133 || unit.scanCode == 134) {
        return unit.scanCode - 133 + 10;
    }
    return -1;
}

KeyUnit firstOfExpansion() {
    const KeyUnit unit{static_cast<unsigned char>(pendingExpansion.front()), 0};
    pendingExpansion.erase(0, 1);
    return unit;
}

bool unitReady() {
    return !pendingExpansion.empty() || KeyQueue::ready();
}

std::optional<KeyUnit> nextUnit() {
    if (!pendingExpansion.empty()) {
        return firstOfExpansion();
    }
    const std::optional<KeyUnit> key = KeyQueue::take();
    if (!key) {
        return key;
    }
    if (const int index = functionKeyIndex(*key); index >= 0 && !functionTexts[index].empty()) {
        pendingExpansion = functionTexts[index];
        return firstOfExpansion();
    }
    return key;
}

// A signal that ends the program, or a terminal that has gone away.
void checkEnd() {
    if (ConsoleSignals::endRequested()) {
        throw BreakRequest{};
    }
}

// One wait for the terminal: shows the grid first, and waits no longer than an unfinished
// sequence needs to settle.
void waitForTerminal() {
    ConsoleSession::waitForTerminal(KeyQueue::settleWaitMs());
    checkEnd();
    ConsoleSession::service();
}

} // namespace

void resetKeys() {
    functionTexts.fill({});
    pendingExpansion.clear();
    ConsoleSignals::clearBreak();
}

void assignFunctionKey(int key, std::string_view text) {
    if (key < 1 || key > 12) {
        throw ConsoleFailure("function key " + std::to_string(key) + " is outside F1 to F12");
    }
    functionTexts[key - 1] = std::string(text.substr(0, longestText));
}

std::string pollKey() {
    checkEnd();
    ConsoleSession::service();
    if (!unitReady()) {
        ConsoleSession::flush();
        return {};
    }
    checkBreak();
    const KeyUnit unit = *nextUnit();
    if (unit.code != 0) {
        return std::string(1, static_cast<char>(unit.code));
    }
    return std::string{'\0', static_cast<char>(unit.scanCode)};
}

void awaitKey() {
    checkEnd();
    while (!unitReady()) {
        waitForTerminal();
    }
}

KeyUnit takeKey() {
    for (;;) {
        checkBreak();
        if (const std::optional<KeyUnit> unit = nextUnit()) {
            return *unit;
        }
        waitForTerminal();
    }
}

void checkBreak() {
    checkEnd();
    if (ConsoleSignals::takeBreak()) {
        pendingExpansion.clear();
        KeyQueue::clear();
        ConsoleSession::port().discardInput();
        throw BreakRequest{};
    }
}

void resetInput() {
    resetKeys();
    KeyQueue::clear();
}

} // namespace KeyInput
