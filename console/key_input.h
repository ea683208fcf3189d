#pragma once

#include <optional>
#include <string_view>

#include "console/key_unit.h"

// The keyboard as the program reads it: key units, the texts of function keys, and the break
// key. Ctrl+C (Ctrl+Break on Windows) is acted on only here once the screen is set up (before,
// ConsoleSession gives up on it while the window is too small): the backend reports it as a
// console event, ConsoleSession holds it pending, and checkBreak acts on it, dropping the typed
// keys and raising BreakRequest. checkBreak runs before every key is handed out and before
// every print (Screen), and actOnBreak at every heartbeat of long work (Screen), so that a
// break ends a long scan between two blocks; waitForKeyOrBreak also wakes for it. A signal that
// ends the program, or a lost console, raises BreakRequest from every function here.
namespace KeyInput {

void resetKeys(); // no function-key texts, no pending expansion, no pending break
void assignFunctionKey(int key, std::string_view text); // key 1..12
// Never blocks. A function key with a text gives the text's characters one by one; a pending
// break raises BreakRequest only when a key is there to take.
std::optional<KeyUnit> pollKey();
// Blocks, without CPU, until a key unit can be taken; takes nothing and leaves a break pending.
void waitUntilKeyReady();
// Blocks until a key comes and takes it; a break pending then raises BreakRequest (the menu).
KeyUnit waitForKey();
// Blocks until a key comes and takes it; a break raises BreakRequest at once (the line entry).
KeyUnit waitForKeyOrBreak();
// Raises BreakRequest when a break is pending or the program must end.
void checkBreak();
// Raises BreakRequest when a break that the console has already reported is pending; takes no
// events itself, so it costs nothing between them.
void actOnBreak();
// Drops the keys typed and not yet taken, with what is left of a function key's text.
void discardTyped();

} // namespace KeyInput
