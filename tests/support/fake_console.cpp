#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/console_session.h"
#include "console/key_input.h"
#include "console/text_screen.h"
#include "console_testing.h"

namespace {

using ConsoleTesting::Shown;

// A console in memory: it keeps what it is given and gives out the keys and events the tests
// script. Its clock moves a second at every reading, so that every print is presented at
// once.
class FakeConsole : public ConsolePort {
  public:
    void open() override { shown.open = true; }
    void close() override {
        if (shown.open) {
            shown.open = false;
            ++shown.closes;
        }
    }
    ConsoleSize size() override { return windowSize; }
    void present(const CellGrid& grid) override {
        ++shown.presents;
        shown.grid = grid;
        notice.clear();
    }
    void presentNotice(std::string_view text) override {
        notice = text;
        allNotices += std::string(text) + "\n";
    }
    void leaveAsLines(const CellGrid& grid) override { shown.leftAsLines = grid; }
    std::optional<KeyUnit> pollKey() override {
        if (keys.empty() || !keys.front().key) {
            return std::nullopt;
        }
        const KeyUnit key = *keys.front().key;
        keys.pop_front();
        return key;
    }
    // The keys scripted after a pause arrive during the wait, and a scripted break with them.
    // With no key and no event scripted, a key wait would last for ever.
    void wait(int) override {
        shown.gridAtWait = shown.grid;
        if (!keys.empty() && !keys.front().key) {
            events.breakKey = keys.front().breakKey;
            keys.pop_front();
        }
        if (keys.empty() && !eventPending()) {
            throw ConsoleTesting::ScriptEnded{};
        }
    }
    // Up to the next pause: what comes after it has not been typed yet.
    void discardInput() override {
        while (!keys.empty() && keys.front().key) {
            keys.pop_front();
        }
    }
    ConsoleEvents takeEvents() override {
        const ConsoleEvents taken = events;
        events = ConsoleEvents{};
        events.endRequested = taken.endRequested;
        return taken;
    }
    std::int64_t now() override { return clock += 1000; }
    bool closesWithProgram() override { return ownWindow; }
    void growTo(ConsoleSize wanted) override {
        if (sizable) {
            windowSize = {std::max(windowSize.rows, wanted.rows),
                          std::max(windowSize.columns, wanted.columns)};
        }
    }

    bool eventPending() const { return events.breakKey || events.endRequested || events.resized; }

    // A key, or a pause: the wait that the program makes there, with a break or without.
    struct Scripted {
        std::optional<KeyUnit> key;
        bool breakKey = false;
    };
    std::deque<Scripted> keys;
    ConsoleEvents events;
    ConsoleSize windowSize{gridRows, gridColumns};
    bool ownWindow = false;
    bool sizable = false;
    std::int64_t clock = 0;
    Shown shown;
    std::string notice;
    std::string allNotices;
};

FakeConsole* fake = nullptr;

FakeConsole& theFake() {
    if (fake == nullptr) {
        throw std::logic_error("ConsoleTesting::useFakeConsole() was not called");
    }
    return *fake;
}

} // namespace

namespace ConsoleTesting {

void useFakeConsole() {
    auto console = std::make_unique<FakeConsole>();
    fake = console.get();
    ConsoleSession::usePort(std::move(console));
    TextScreen::resetModel();
    KeyInput::resetKeys();
}

void typeText(std::string_view text) {
    for (const char c : text) {
        typeUnit(KeyUnit{static_cast<unsigned char>(c), 0});
    }
}

void typeUnit(KeyUnit unit) {
    theFake().keys.push_back({unit});
}

void pressKey(PcKeys::Key key, int modifiers) {
    typeUnit(PcKeys::unit(key, modifiers));
}

void type(const std::vector<Typed>& items) {
    for (const Typed& item : items) {
        if (item.key) {
            pressKey(*item.key);
        } else {
            typeText(item.text);
        }
    }
}

void requestBreak() {
    theFake().events.breakKey = true;
}

void breakWhileWaiting() {
    theFake().keys.push_back({std::nullopt, true});
}

void pauseTyping() {
    theFake().keys.push_back({std::nullopt, false});
}

void requestEnd() {
    theFake().events.endRequested = true;
}

void giveFakeConsoleItsOwnWindow() {
    theFake().ownWindow = true;
}

void letFakeConsoleBeSized() {
    theFake().sizable = true;
}

void resizeFakeConsole(int rows, int columns) {
    theFake().windowSize = {rows, columns};
    theFake().events.resized = true;
}

Shown shown() {
    Shown s = theFake().shown;
    s.notice = theFake().notice;
    s.allNotices = theFake().allNotices;
    return s;
}

} // namespace ConsoleTesting
