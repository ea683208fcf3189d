#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_port.h"
#include "console/pc_keys.h"

// Runs the console on an in-memory fake, for tests of code that draws or reads keys.
namespace ConsoleTesting {

// What the fake console throws when a key wait finds no scripted key and no event left: the
// test gave too little input. It is neither a failure nor a break, so no route of the program
// catches it.
struct ScriptEnded {};

// Replaces the console with a fake of 80 x 30 and resets every console state (grid, colour,
// cursor, function-key texts, pending expansion, break, keys not yet taken).
void useFakeConsole();
// Queues one key unit per character, as typed (13 Enter, 8 Backspace, 27 ESC).
void typeText(std::string_view text);
// Queues one key unit.
void typeUnit(KeyUnit unit);
// Queues an extended key.
void pressKey(PcKeys::Key key, int modifiers = 0);
// One typed item of a script: characters, or an extended key without modifiers.
struct Typed {
    Typed(const char* text) : text(text) {}
    Typed(std::string text) : text(std::move(text)) {}
    Typed(PcKeys::Key key) : key(key) {}
    std::string text;
    std::optional<PcKeys::Key> key;
};
// Queues the items in order.
void type(const std::vector<Typed>& items);
// A break request, as Ctrl+C makes it, pending at once.
void requestBreak();
// A break request that arrives while the program waits, once it has taken every key queued
// so far.
void breakWhileWaiting();
// The keys queued after this arrive only while the program waits, once it has taken (or
// dropped) every key queued so far: keys typed after what the program shows at that wait.
void pauseTyping();
// A signal that ends the program (SIGTERM, SIGHUP, SIGQUIT) has arrived.
void requestEnd();
// The fake console's window is the program's own, which closes as the program ends.
void giveFakeConsoleItsOwnWindow();
// The program may set the fake window's size, as a classic Windows console lets it.
void letFakeConsoleBeSized();
// The fake window changes size, as SIGWINCH reports it.
void resizeFakeConsole(int rows, int columns);

// What the fake console has been given.
struct Shown {
    int presents = 0;       // grids presented
    std::string notice;     // the notice shown last; empty once a grid follows
    std::string allNotices; // every notice, one per line
    bool open = false;
    int closes = 0;
    CellGrid grid{};                     // the grid presented last
    CellGrid gridAtWait{};               // the grid presented last before the latest key wait
    std::optional<CellGrid> leftAsLines; // the grid given to be left as plain lines
};
Shown shown();

} // namespace ConsoleTesting
