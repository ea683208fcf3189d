#pragma once

#include <cstdint>
#include <optional>

#include "console/key_unit.h"

// The key events of the Windows console as key units. The event is a copy of the fields of
// KEY_EVENT_RECORD that matter here, so that the mapping builds and is tested on every platform.
namespace WindowsKeys {

struct KeyEvent {
    bool keyDown = true;
    std::uint16_t virtualKey = 0;  // wVirtualKeyCode
    std::uint16_t scanCode = 0;    // wVirtualScanCode: the PC scan code of the key
    char16_t character = 0;        // uChar.UnicodeChar, 0 for none
    std::uint32_t controlKeys = 0; // dwControlKeyState
};

// The bits of dwControlKeyState that are read.
namespace ControlKey {
inline constexpr std::uint32_t rightAlt = 0x0001;
inline constexpr std::uint32_t leftAlt = 0x0002;
inline constexpr std::uint32_t rightCtrl = 0x0004;
inline constexpr std::uint32_t leftCtrl = 0x0008;
inline constexpr std::uint32_t shift = 0x0010;
inline constexpr std::uint32_t enhanced = 0x0100;
} // namespace ControlKey

inline constexpr std::uint16_t altVirtualKey = 0x12; // VK_MENU

// The unit an event gives, as the PC keyboard gives it: the extended keys with their Shift, Ctrl
// and Alt forms, Alt with a key of the main block as code 0 and a scan code, a typed character
// as its code page 437 code. Key releases, lone modifier keys and characters that code page 437
// lacks give nothing; so does everything else, except the character that Alt and a number on
// the keypad compose, which comes with the release of Alt.
std::optional<KeyUnit> unitOf(const KeyEvent& event);

} // namespace WindowsKeys
