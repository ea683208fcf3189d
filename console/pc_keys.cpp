#include "console/pc_keys.h"

#include <array>
#include <cstddef>

namespace PcKeys {
namespace {

// The PC scan codes of one extended key, plain and with each modifier.
struct ScanCodes {
    unsigned char plain, shifted, withCtrl, withAlt;
};

// In the order of Key.
constexpr std::array<ScanCodes, 24> scanCodes{{
    {59, 84, 94, 104},                // F1
    {60, 85, 95, 105},                // F2
    {61, 86, 96, 106},                // F3
    {62, 87, 97, 107},                // F4
    {63, 88, 98, 108},                // F5
    {64, 89, 99, 109},                // F6
    {65, 90, 100, 110},               // F7
    {66, 91, 101, 111},               // F8
    {67, 92, 102, 112},               // F9
    {68, 93, 103, 113},               // F10
    {133, 135, 137, 139},             // F11
    {134, 136, 138, 140},             // F12
    {72, 72, 141, 152},               // up
    {80, 80, 145, 160},               // down
    {77, 77, 116, 157},               // right
    {75, 75, 115, 155},               // left
    {71, 71, 119, 151},               // home
    {79, 79, 117, 159},               // end
    {73, 73, 132, 153},               // page up
    {81, 81, 118, 161},               // page down
    {82, 82, 146, 162},               // insert
    {83, 83, 147, 163},               // delete
    {76, 76, 143, ScanCode::unknown}, // centre (keypad 5)
    {15, 15, 148, 165},               // Shift+Tab
}};

static_assert(scanCodes[static_cast<std::size_t>(Key::f1)].plain == ScanCode::f1);
static_assert(scanCodes[static_cast<std::size_t>(Key::f2)].plain == ScanCode::f2);
static_assert(scanCodes[static_cast<std::size_t>(Key::f10)].plain == ScanCode::f10);
static_assert(scanCodes[static_cast<std::size_t>(Key::f11)].plain == ScanCode::f11);
static_assert(scanCodes[static_cast<std::size_t>(Key::f12)].plain == ScanCode::f12);
static_assert(scanCodes[static_cast<std::size_t>(Key::left)].plain == ScanCode::left);
static_assert(scanCodes.size() == static_cast<std::size_t>(Key::backTab) + 1);

} // namespace

KeyUnit unit(Key key, int modifiers) {
    const ScanCodes& codes = scanCodes[static_cast<std::size_t>(key)];
    if (modifiers & alt) {
        return {0, codes.withAlt};
    }
    if (modifiers & ctrl) {
        return {0, codes.withCtrl};
    }
    return {0, modifiers & shift ? codes.shifted : codes.plain};
}

} // namespace PcKeys
