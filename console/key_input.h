#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/key_unit.h"

// The keyboard: key polls, function-key texts, line entry and the break request.
namespace KeyInput {

void resetKeys(); // no function-key texts, no pending expansion, no pending break
void assignFunctionKey(int key, std::string_view text); // key 1..12
// Never waits; a function key with a text gives the text's characters one by one.
std::optional<KeyUnit> pollKey();
void awaitKey();   // blocks (no CPU) until a key unit can be taken; takes nothing
KeyUnit takeKey(); // waits for a key
std::string readAnswer(std::string_view prompt);
void checkBreak(); // raises BreakRequest when a break is pending or the program must end

} // namespace KeyInput
