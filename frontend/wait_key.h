#pragma once

#include <string>

// Waits, without using the processor, until a key can be taken, and returns its text as the key
// poll gives it (never empty). Serves the menu and the help screen.
std::string waitForKey();
