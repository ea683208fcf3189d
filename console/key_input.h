#pragma once

#include <string>
#include <string_view>

#include "console/key_unit.h"

// The keyboard: key polls, function-key texts, line entry and the break request.
namespace KeyInput {

void resetKeys();
void assignFunctionKey(int key, std::string_view text); // key 1..12
std::string pollKey();                                  // never waits; "" when no key
void awaitKey();   // blocks (no CPU) until a key unit can be taken; takes nothing
KeyUnit takeKey(); // waits for a key
std::string readAnswer(std::string_view prompt);
void checkBreak(); // raises BreakRequest when a break is pending

} // namespace KeyInput
