#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "console/key_unit.h"

// What the program asks of a console, whatever the console is: a POSIX terminal, the Windows
// console, or the fake one of the tests. The port speaks cells and key units; escape sequences,
// console attributes, signals, control handlers and wake-up descriptors stay inside the
// backends.

inline constexpr int gridRows = 30;
inline constexpr int gridColumns = 80;

struct GridCell {
    unsigned char code = ' '; // code page 437
    unsigned char colour = 0; // PC palette index 0..15, on black
    bool inverted = false;    // shown with inverted colours (the block cursor)

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

using CellGrid = std::array<GridCell, std::size_t{gridRows} * gridColumns>;

struct ConsoleSize {
    int rows = 0;
    int columns = 0;

    friend bool operator==(const ConsoleSize&, const ConsoleSize&) = default;
};

// What happened since the last call of takeEvents.
struct ConsoleEvents {
    bool breakKey = false;     // Ctrl+C or Ctrl+Break, once per press
    bool endRequested = false; // the program must end (SIGTERM, SIGHUP, SIGQUIT, a closed window
                               // or a lost terminal, logoff, shutdown); stays set once it is
    bool resized = false;      // the window may have a new size
    bool continued = false;    // the program was stopped and continued: the console shows what
                               // another program left there until the next present
};

class ConsolePort {
  public:
    virtual ~ConsolePort() = default;

    // Takes the console over: keys one by one without echo, the console's cursor hidden, the
    // handlers that turn breaks and ends into events. Fails with ConsoleFailure when there is
    // no console.
    virtual void open() = 0;
    // Gives the console back exactly as open found it, with the keys typed and not taken
    // dropped, leaving the last thing presented readable: the cursor at the start of the row
    // below the grid's last row that shows anything (row 30 at the most), and nothing written
    // after it. Idempotent; also done however the program ends.
    virtual void close() = 0;

    virtual ConsoleSize size() = 0;

    // Shows grid at the top left, writing only the cells that differ from what the console
    // shows.
    virtual void present(const CellGrid& grid) = 0;
    // Shows one line of text in place of the grid (the request to enlarge the window); the next
    // present draws every cell.
    virtual void presentNotice(std::string_view text) = 0;
    // For a window too small for the grid as the program ends: close then writes, in place of
    // the notice, the grid's rows that hold text as plain lines, each with its line end.
    virtual void leaveAsLines(const CellGrid& grid) = 0;

    // The next key unit typed; never waits.
    virtual std::optional<KeyUnit> pollKey() = 0;
    // Blocks without using the CPU until a key unit may be taken, an event is pending or
    // timeoutMs (-1: no limit) has passed.
    virtual void wait(int timeoutMs) = 0;
    // Drops every key typed and not yet taken.
    virtual void discardInput() = 0;

    virtual ConsoleEvents takeEvents() = 0;
    // Called every few milliseconds during long work, which neither reads nor writes the
    // console: a console that would notice its loss only by reading or writing looks for it
    // here, and the next takeEvents reports it.
    virtual void heartbeat() {}
    // Whether the console's window goes away as the program ends: a console of its own, which
    // no other program shares (on Windows, a program started from the desktop or by a drop).
    virtual bool closesWithProgram() { return false; }
    // Makes a window of the program's own at least size, where the console lets the program
    // set it; the caller measures it again. A console that cannot be sized does nothing.
    virtual void growTo(ConsoleSize /*size*/) {}
    // A monotonic clock, in milliseconds.
    virtual std::int64_t now() = 0;
};

// The console of the process, for the platform the program is built for.
std::unique_ptr<ConsolePort> makeSystemConsole();
