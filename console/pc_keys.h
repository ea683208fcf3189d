#pragma once

#include "console/key_unit.h"

// The extended keys of the PC keyboard, each with the scan codes it has plain and with Shift,
// Ctrl and Alt held, so that every backend turns a key and its modifiers into the same unit.
namespace PcKeys {

enum Modifier { shift = 1, alt = 2, ctrl = 4 };

enum class Key {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    up,
    down,
    right,
    left,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    centre,
    backTab
};

// The unit of key with modifiers (a combination of Modifier): Alt wins over Ctrl, Ctrl over
// Shift, as the PC gives them; a combination without a PC code is ScanCode::unknown.
KeyUnit unit(Key key, int modifiers);

} // namespace PcKeys
