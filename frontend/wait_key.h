#pragma once

#include "console/key_unit.h"

// Waits, without using the processor, until a key can be taken, and returns its unit as the key
// poll gives it. Serves the menu and the help screen.
KeyUnit waitForKey();
