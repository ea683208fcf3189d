/*
 * Polls again after each wait, since a wait may end without a key.
 */
#include "frontend/wait_key.h"

#include "console/key_input.h"

KeyUnit waitForKey() {
    for (;;) {
        KeyInput::awaitKey();
        if (const std::optional<KeyUnit> key = KeyInput::pollKey()) {
            return *key;
        }
    }
}
