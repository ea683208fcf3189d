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
