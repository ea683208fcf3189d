#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/console_failure.h"
#include "console/console_session.h"
#include "console/console_signals.h"
#include "console/console_testing.h"
#include "console/key_input_state.h"
#include "console/screen_grid.h"
#include "console/terminal_port.h"

namespace {

// A terminal in memory: it keeps what it receives and gives out what tests type, one typeBytes
// call per read. Its clock moves a second at every reading, so that bytes have always settled
// when they are decoded, and every print item is written at once.
class FakeTerminal : public TerminalPort {
  public:
    void open() override {}
    void resume() override {}
    void setFarewell(std::string_view bytes) override { farewell = bytes; }
    void close() override { received += farewell; }
    TerminalSize size() override { return windowSize; }
    bool utf8() override { return true; }
    unsigned char eraseCode() override { return 127; }
    void write(std::string_view bytes) override { received += bytes; }
    std::string read() override {
        if (typed.empty()) {
            return {};
        }
        std::string chunk = std::move(typed.front());
        typed.pop_front();
        return chunk;
    }

    // With nothing typed, a key wait would last for ever: the terminal counts as gone away,
    // which ends the program, but only for this wait.
    void wait(int) override {
        if (typed.empty()) {
            throw BreakRequest{};
        }
    }

    void discardInput() override { typed.clear(); }
    std::int64_t now() override { return clock += 1000; }

    std::string received;
    std::deque<std::string> typed;
    std::string farewell;
    TerminalSize windowSize{30, 80};
    std::int64_t clock = 0;
};

FakeTerminal* fake = nullptr;

FakeTerminal& theFake() {
    if (fake == nullptr) {
        throw std::logic_error("ConsoleTesting::useFakeTerminal() was not called");
    }
    return *fake;
}

} // namespace

namespace ConsoleTesting {

void useFakeTerminal() {
    auto terminal = std::make_unique<FakeTerminal>();
    fake = terminal.get();
    ConsoleSession::usePort(std::move(terminal));
    TextScreen::resetModel();
    KeyInput::resetInput();
    ConsoleSignals::reset();
}

void typeBytes(std::string_view bytes) {
    if (!bytes.empty()) {
        theFake().typed.emplace_back(bytes);
    }
}

void requestBreak() {
    ConsoleSignals::requestBreak();
}

std::string terminalOutput() {
    ConsoleSession::flush();
    return theFake().received;
}

void resizeFakeTerminal(int rows, int columns) {
    theFake().windowSize = {rows, columns};
    ConsoleSignals::noteResized();
}

void requestEnd() {
    ConsoleSignals::requestEnd();
}

} // namespace ConsoleTesting
