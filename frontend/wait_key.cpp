#include "frontend/wait_key.h"

#include "console/key_input.h"

std::string waitForKey() {
    for (;;) {
        KeyInput::awaitKey();
        std::string key = KeyInput::pollKey();
        if (!key.empty()) {
            return key;
        }
    }
}
