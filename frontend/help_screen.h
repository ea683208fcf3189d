#pragma once

// The help text's two pages: draws each and waits for one key on it (the key is discarded), then
// returns.
void showHelpScreen();
