#pragma once

// The help text: draws it, waits for one key (which is discarded) and returns.
void showHelpScreen();
