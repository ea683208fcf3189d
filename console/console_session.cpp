#include "console/console_session.h"

#include <string>
#include <utility>

#include "console/console_failure.h"
#include "console/output_pacing.h"
#include "console/text_screen.h"

namespace ConsoleSession {
namespace {

constexpr unsigned char escCode = 27;
// How often long work looks at the console: often enough that held-back changes are shown
// within 50 ms and an end is acted on at once, seldom enough to cost the work nothing.
constexpr std::int64_t heartbeatMs = 5;

std::unique_ptr<ConsolePort> console;
bool active = false;
bool tooSmall = false;
bool breakPending = false;
bool ended = false;
std::optional<KeyUnit> nextKey; // taken from the console, not yet by the program
OutputPacing pacing;
std::int64_t nextHeartbeat = 0;

bool fitsGrid(ConsoleSize size) {
    return size.rows >= gridRows && size.columns >= gridColumns;
}

std::string enlargeRequest(ConsoleSize size, bool atStart) {
    return "Please make the window at least 80 x 30 (it is " + std::to_string(size.columns) +
           " x " + std::to_string(size.rows) + ")" + (atStart ? ", or press ESC to quit." : ".");
}

// The console shows the grid when the window is large enough, else the request.
void checkSize() {
    const ConsoleSize size = port().size();
    tooSmall = !fitsGrid(size);
    if (tooSmall) {
        port().presentNotice(enlargeRequest(size, false));
    } else {
        present();
    }
}

void takeEvents() {
    const ConsoleEvents events = port().takeEvents();
    breakPending = breakPending || events.breakKey;
    ended = ended || events.endRequested;
    if (active && (events.resized || events.continued)) {
        checkSize();
    }
}

[[noreturn]] void giveUp() {
    throw ConsoleFailure("the window is smaller than 80 x 30");
}

// At set-up: waits until the window holds the grid. ESC or Ctrl+C gives up; other keys typed
// meanwhile are dropped.
void waitForGrid() {
    std::optional<ConsoleSize> shown;
    for (;;) {
        const ConsoleSize size = port().size();
        tooSmall = !fitsGrid(size);
        if (!tooSmall) {
            return;
        }
        const ConsoleEvents events = port().takeEvents();
        if (events.continued) {
            shown.reset();
        }
        if (size != shown) {
            port().presentNotice(enlargeRequest(size, true));
            shown = size;
        }
        ended = ended || events.endRequested;
        if (ended) {
            throw BreakRequest{};
        }
        if (events.breakKey || std::exchange(breakPending, false)) {
            giveUp();
        }
        while (const std::optional<KeyUnit> key = port().pollKey()) {
            if (key->code == escCode) {
                giveUp();
            }
        }
        port().wait(-1);
    }
}

} // namespace

ConsolePort& port() {
    if (!console) {
        console = makeSystemConsole();
    }
    return *console;
}

void usePort(std::unique_ptr<ConsolePort> replacement) {
    console = std::move(replacement);
    active = false;
    tooSmall = false;
    breakPending = false;
    ended = false;
    nextKey.reset();
    pacing = OutputPacing{};
    nextHeartbeat = 0;
}

void start() {
    if (active) {
        return;
    }
    port().open();
    active = true;
    if (!fitsGrid(port().size()) && port().closesWithProgram()) {
        port().growTo({gridRows, gridColumns});
    }
    waitForGrid();
}

bool started() {
    return active;
}

void stop() {
    if (!active) {
        return;
    }
    // The window may have changed since the events were last taken.
    tooSmall = !fitsGrid(port().size());
    if (tooSmall) {
        port().leaveAsLines(TextScreen::grid());
    } else {
        present();
    }
    port().close();
    active = false;
}

void present() {
    if (!active || tooSmall) {
        return;
    }
    port().present(TextScreen::grid());
    pacing.written(port().now());
}

void printed() {
    if (pacing.printNow(port().now())) {
        present();
    }
}

bool heartbeat() {
    if (!active) {
        return false;
    }
    const std::int64_t now = port().now();
    if (now >= nextHeartbeat) {
        nextHeartbeat = now + heartbeatMs;
        port().heartbeat();
        takeEvents();
        if (pacing.due(now)) {
            present();
        }
    }
    return ended;
}

bool keyReady() {
    if (!nextKey) {
        nextKey = port().pollKey();
    }
    return nextKey.has_value();
}

std::optional<KeyUnit> pollKey() {
    keyReady();
    return std::exchange(nextKey, std::nullopt);
}

void wait(int timeoutMs) {
    present();
    port().wait(timeoutMs);
    pacing.waited();
}

void discardInput() {
    nextKey.reset();
    port().discardInput();
}

void waitForKeyOutside() {
    port().open();
    port().discardInput();
    for (;;) {
        const ConsoleEvents events = port().takeEvents();
        if (events.breakKey || events.endRequested || port().pollKey()) {
            break;
        }
        port().wait(-1);
    }
    port().close();
}

bool takeBreak() {
    return std::exchange(breakPending, false);
}

void clearBreak() {
    takeEvents();
    breakPending = false;
}

bool endRequested() {
    takeEvents();
    return ended;
}

} // namespace ConsoleSession
