#include "console/console_session.h"

#include <optional>
#include <string>

#include "console/console_failure.h"
#include "console/console_signals.h"
#include "console/key_queue.h"
#include "console/output_pacing.h"
#include "console/posix_terminal.h"
#include "console/screen_grid.h"
#include "console/screen_renderer.h"

namespace ConsoleSession {
namespace {

// Resets the attributes, selects ASCII, shows the cursor.
const std::string farewellStart = "\x1b[0m\x1b(B\x1b[?25h";
// The cursor to the line below the grid, which on a terminal of 30 rows scrolls the grid up.
const std::string belowGrid = farewellStart + "\x1b[30;1H\r\n";
// The cursor to the start of the request line, which is erased.
const std::string overRequest = farewellStart + "\r\x1b[2K";

std::unique_ptr<TerminalPort> terminal;
bool active = false;
bool tooSmall = false;
std::optional<ScreenRenderer> renderer;
OutputPacing pacing;

bool fitsGrid(TerminalSize size) {
    return size.rows >= TextScreen::rows && size.columns >= TextScreen::columns;
}

void showRequest(TerminalSize size, bool atStart) {
    std::string text = "\x1b[0m\x1b(B\x1b[H\x1b[2JPlease make the window at least 80 x 30 (it is " +
                       std::to_string(size.columns) + " x " + std::to_string(size.rows) + ")";
    text += atStart ? ", or press ESC to quit." : ".";
    port().write(text);
}

// The terminal shows the grid when the window is large enough, else the request.
void checkSize() {
    const TerminalSize size = port().size();
    tooSmall = !fitsGrid(size);
    if (tooSmall) {
        showRequest(size, false);
    }
    renderer->forget();
    port().setFarewell(tooSmall ? overRequest : belowGrid);
}

// At set-up: waits until the window holds the grid. ESC or Ctrl+C gives up; other keys typed
// meanwhile are dropped.
void waitForGrid() {
    const TerminalSize none{-1, -1};
    TerminalSize shown = none;
    for (;;) {
        const TerminalSize size = port().size();
        tooSmall = !fitsGrid(size);
        if (!tooSmall) {
            port().setFarewell(belowGrid);
            return;
        }
        if (size != shown) {
            showRequest(size, true);
            port().setFarewell(overRequest);
            shown = size;
        }
        if (ConsoleSignals::endRequested()) {
            throw BreakRequest{};
        }
        if (ConsoleSignals::takeBreak()) {
            throw ConsoleFailure("the window is smaller than 80 x 30");
        }
        if (ConsoleSignals::takeContinued()) {
            port().resume();
            shown = none;
        }
        ConsoleSignals::takeResized();
        while (const auto key = KeyQueue::take()) {
            if (key->code == 27) {
                throw ConsoleFailure("the window is smaller than 80 x 30");
            }
        }
        port().wait(KeyQueue::settleWaitMs());
    }
}

} // namespace

TerminalPort& port() {
    if (!terminal) {
        terminal = makePosixTerminal();
    }
    return *terminal;
}

void usePort(std::unique_ptr<TerminalPort> replacement) {
    terminal = std::move(replacement);
    active = false;
    tooSmall = false;
    renderer.reset();
    pacing = OutputPacing{};
}

void start() {
    if (active) {
        return;
    }
    port().open();
    active = true;
    renderer.emplace(port().utf8());
    waitForGrid();
}

void stop() {
    if (!active) {
        return;
    }
    flush();
    port().close();
    active = false;
}

void flush() {
    if (!active || tooSmall || ConsoleSignals::terminalLost()) {
        return;
    }
    const std::string bytes = renderer->update(TextScreen::grid());
    if (!bytes.empty()) {
        port().write(bytes);
    }
    pacing.written(port().now());
}

void printed() {
    service();
    if (pacing.printNow(port().now())) {
        flush();
    }
}

void waitForTerminal(int timeoutMs) {
    flush();
    port().wait(timeoutMs);
    pacing.waited();
}

void service() {
    if (!active) {
        return;
    }
    if (ConsoleSignals::takeContinued()) {
        port().resume();
        ConsoleSignals::noteResized();
    }
    if (ConsoleSignals::takeResized()) {
        checkSize();
    }
}

} // namespace ConsoleSession
