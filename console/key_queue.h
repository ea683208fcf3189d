#pragma once

#include <optional>

#include "console/key_unit.h"

// The bytes typed at the terminal and not yet taken, decoded into key units. A sequence that is
// still arriving waits for its remaining bytes up to the lone-ESC wait.
namespace KeyQueue {

inline constexpr int escWaitMs = 40;

// Whether a key unit can be taken; reads the terminal when the bytes held are no whole key.
bool ready();
std::optional<KeyUnit> take();
// How long to wait for the rest of an unfinished sequence; -1 when there is none.
int settleWaitMs();
void clear();

} // namespace KeyQueue
