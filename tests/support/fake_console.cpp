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
        if (keys.empty() || !keys.front()) {
            return std::nullopt;
        }
        const KeyUnit key = *keys.front();
        keys.pop_front();
        return key;
    }
    // A scripted break arrives during the wait. With no key and no event scripted, a key wait
    // would last for ever.
    void wait(int) override {
        shown.gridAtWait = shown.grid;
        if (!keys.empty() && !keys.front()) {
            keys.pop_front();
            events.breakKey = true;
        }
        if (keys.empty() && !eventPending()) {
            throw ConsoleTesting::ScriptEnded{};
        }
    }
    void discardInput() override {
        while (!keys.empty() && keys.front()) {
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

    bool eventPending() const { return events.breakKey || events.endRequested || events.resized; }

    std::deque<std::optional<KeyUnit>> keys; // nullopt: a break that arrives while waiting
    ConsoleEvents events;
    ConsoleSize windowSize{gridRows, gridColumns};
    bool ownWindow = false;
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
    theFake().keys.emplace_back(unit);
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
    theFake().keys.emplace_back(std::nullopt);
}

void requestEnd() {
    theFake().events.endRequested = true;
}

void giveFakeConsoleItsOwnWindow() {
    theFake().ownWindow = true;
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
