#include "console/windows/windows_keys.h"

#include <array>
#include <utility>

#include "console/pc_keys.h"
#include "console/windows/wide_glyphs.h"

namespace WindowsKeys {
namespace {

using PcKeys::Key;

// The extended keys by the scan code the console reports for them.
constexpr std::array<std::pair<std::uint16_t, Key>, 23> extendedKeys{{
    {0x3B, Key::f1},     {0x3C, Key::f2},   {0x3D, Key::f3},     {0x3E, Key::f4},
    {0x3F, Key::f5},     {0x40, Key::f6},   {0x41, Key::f7},     {0x42, Key::f8},
    {0x43, Key::f9},     {0x44, Key::f10},  {0x57, Key::f11},    {0x58, Key::f12},
    {0x48, Key::up},     {0x50, Key::down}, {0x4D, Key::right},  {0x4B, Key::left},
    {0x47, Key::home},   {0x4F, Key::end},  {0x49, Key::pageUp}, {0x51, Key::pageDown},
    {0x52, Key::insert}, {0x53, Key::del},  {0x4C, Key::centre},
}};

constexpr std::uint16_t escScanCode = 0x01;
constexpr std::uint16_t tabScanCode = 0x0F;

// The keys of the numeric keypad (digits and point) share their scan codes with the grey cursor
// keys, which alone carry the enhanced flag.
bool keypadKey(const KeyEvent& event) {
    return event.scanCode >= 0x47 && event.scanCode <= 0x53 &&
           !(event.controlKeys & ControlKey::enhanced);
}

std::optional<Key> extendedKey(std::uint16_t scanCode) {
    for (const auto& [code, key] : extendedKeys) {
        if (code == scanCode) {
            return key;
        }
    }
    return std::nullopt;
}

int modifiersOf(std::uint32_t controlKeys) {
    int modifiers = 0;
    if (controlKeys & (ControlKey::leftAlt | ControlKey::rightAlt)) {
        modifiers |= PcKeys::alt;
    }
    if (controlKeys & (ControlKey::leftCtrl | ControlKey::rightCtrl)) {
        modifiers |= PcKeys::ctrl;
    }
    if (controlKeys & ControlKey::shift) {
        modifiers |= PcKeys::shift;
    }
    return modifiers;
}

// Alt with a key of the main block: the PC gives the key's scan code, except for the digit row
// (and its - and =), which has codes of its own, 120 to 131.
KeyUnit altUnit(std::uint16_t scanCode) {
    if (scanCode >= 0x02 && scanCode <= 0x0D) {
        return {0, static_cast<unsigned char>(scanCode + 118)};
    }
    if (scanCode == 0 || scanCode > 0xFF) {
        return {0, ScanCode::unknown};
    }
    return {0, static_cast<unsigned char>(scanCode)};
}

std::optional<KeyUnit> characterUnit(char16_t character) {
    const std::optional<unsigned char> code = WideGlyphs::codeOf(character);
    if (!code) {
        return std::nullopt;
    }
    return KeyUnit{*code, 0};
}

} // namespace

std::optional<KeyUnit> unitOf(const KeyEvent& event) {
    if (!event.keyDown) {
        if (event.virtualKey == altVirtualKey && event.character != 0) {
            return characterUnit(event.character);
        }
        return std::nullopt;
    }
    const int modifiers = modifiersOf(event.controlKeys);
    // Alt with keypad digits composes a character code, delivered when Alt is released.
    if ((modifiers & PcKeys::alt) && keypadKey(event)) {
        return std::nullopt;
    }
    // A keypad key gives its digit while Num Lock is on, and the cursor key otherwise.
    if (const std::optional<Key> key = extendedKey(event.scanCode);
        key && (event.character == 0 || (event.controlKeys & ControlKey::enhanced))) {
        return PcKeys::unit(*key, modifiers);
    }
    if (event.scanCode == tabScanCode && modifiers != 0) {
        return PcKeys::unit(Key::backTab, modifiers);
    }
    // Right Alt with Ctrl is AltGr, which types the characters of many layouts.
    if (modifiers == PcKeys::alt || modifiers == (PcKeys::alt | PcKeys::shift)) {
        return event.character == 0 ? std::nullopt : std::optional(altUnit(event.scanCode));
    }
    if (event.character != 0) {
        return characterUnit(event.character);
    }
    // Some consoles report ESC without its character.
    if (event.scanCode == escScanCode) {
        return KeyUnit{27, 0};
    }
    return std::nullopt;
}

} // namespace WindowsKeys
