#pragma once

// One take from the keyboard, as the PC keyboard gives it: a character code 1..255 (Enter 13,
// Backspace 8, ESC 27, Tab 9), or code 0 with the PC scan code of an extended key.
struct KeyUnit {
    unsigned char code = 0;
    unsigned char scanCode = 0;

    friend bool operator==(const KeyUnit&, const KeyUnit&) = default;
};

// The PC scan codes the program and its backends name. Every other key keeps the number the
// PC gives it; a key the PC has no code for is `unknown`.
namespace ScanCode {
inline constexpr unsigned char f1 = 59;
inline constexpr unsigned char f2 = 60;
inline constexpr unsigned char f10 = 68;
inline constexpr unsigned char f11 = 133;
inline constexpr unsigned char f12 = 134;
inline constexpr unsigned char left = 75;
inline constexpr unsigned char unknown = 255;
} // namespace ScanCode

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
