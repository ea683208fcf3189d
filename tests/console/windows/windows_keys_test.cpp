#include "console/windows/windows_keys.h"

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

using namespace WindowsKeys::ControlKey;
using WindowsKeys::KeyEvent;

struct KeyCase {
    const char* name;
    KeyEvent event;
    std::optional<KeyUnit> unit;
};

constexpr std::uint16_t vkF1 = 0x70, vkLeft = 0x25, vkShift = 0x10, vkNumpad1 = 0x61;

KeyUnit extended(unsigned char scanCode) {
    return {0, scanCode};
}

KeyUnit character(unsigned char code) {
    return {code, 0};
}

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsKeyUnit : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowsKeyUnit, IsWhatThePcGives) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(WindowsKeys::unitOf(c.event), c.unit) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowsKeyUnit,
    ::testing::Values(
        // Function and cursor keys by their scan codes, with the PC's modifier forms.
        KeyCase{"F1", {true, vkF1, 0x3B, 0, 0}, extended(59)},
        KeyCase{"F2", {true, 0x71, 0x3C, 0, 0}, extended(60)},
        KeyCase{"F10", {true, 0x79, 0x44, 0, 0}, extended(68)},
        KeyCase{"F11", {true, 0x7A, 0x57, 0, 0}, extended(133)},
        KeyCase{"F12", {true, 0x7B, 0x58, 0, 0}, extended(134)},
        KeyCase{"Shift+F1", {true, vkF1, 0x3B, 0, shift}, extended(84)},
        KeyCase{"Ctrl+F1", {true, vkF1, 0x3B, 0, rightCtrl}, extended(94)},
        KeyCase{"Alt+F1", {true, vkF1, 0x3B, 0, leftAlt}, extended(104)},
        KeyCase{"grey Left", {true, vkLeft, 0x4B, 0, enhanced}, extended(75)},
        KeyCase{"Left without the enhanced flag", {true, vkLeft, 0x4B, 0, 0}, extended(75)},
        KeyCase{"Ctrl+Left", {true, vkLeft, 0x4B, 0, enhanced | leftCtrl}, extended(115)},
        KeyCase{"Delete", {true, 0x2E, 0x53, 0, enhanced}, extended(83)},
        KeyCase{"Shift+Tab", {true, 0x09, 0x0F, u'\t', shift}, extended(15)},
        // The keypad types digits while Num Lock is on.
        KeyCase{"keypad 4", {true, 0x64, 0x4B, u'4', 0}, character('4')},
        KeyCase{"keypad point", {true, 0x6E, 0x53, u'.', 0}, character('.')},
        // Control characters.
        KeyCase{"Enter", {true, 0x0D, 0x1C, u'\r', 0}, character(13)},
        KeyCase{"keypad Enter", {true, 0x0D, 0x1C, u'\r', enhanced}, character(13)},
        KeyCase{"Backspace", {true, 0x08, 0x0E, u'\b', 0}, character(8)},
        KeyCase{"Tab", {true, 0x09, 0x0F, u'\t', 0}, character(9)},
        KeyCase{"ESC", {true, 0x1B, 0x01, 0x1B, 0}, character(27)},
        KeyCase{"ESC without its character", {true, 0x1B, 0x01, 0, 0}, character(27)},
        KeyCase{"Ctrl+A", {true, 0x41, 0x1E, 0x01, leftCtrl}, character(1)},
        KeyCase{"Ctrl+Z", {true, 0x5A, 0x2C, 0x1A, leftCtrl}, character(26)},
        // Typed characters as code page 437 codes.
        KeyCase{"a", {true, 0x41, 0x1E, u'a', 0}, character('a')},
        KeyCase{"@", {true, 0x32, 0x03, u'@', shift}, character('@')},
        KeyCase{"e acute", {true, 0xDE, 0x28, u'\u00E9', 0}, character(130)},
        KeyCase{"u umlaut", {true, 0xBA, 0x1A, u'\u00FC', 0}, character(129)},
        KeyCase{"pound sign", {true, 0x33, 0x04, u'\u00A3', shift}, character(156)},
        KeyCase{"euro sign, not in the code page", {true, 0x45, 0x12, u'\u20AC', 0}, std::nullopt},
        KeyCase{"a CJK character", {true, 0xE5, 0, u'\u4E2D', 0}, std::nullopt},
        KeyCase{"AltGr+Q types @", {true, 0x51, 0x10, u'@', rightAlt | leftCtrl}, character('@')},
        // Alt with a key of the main block.
        KeyCase{"Alt+X", {true, 0x58, 0x2D, u'x', leftAlt}, extended(45)},
        KeyCase{"Alt+Shift+X", {true, 0x58, 0x2D, u'X', leftAlt | shift}, extended(45)},
        KeyCase{"Alt+1", {true, 0x31, 0x02, u'1', leftAlt}, extended(120)},
        KeyCase{"Alt+=", {true, 0xBB, 0x0D, u'=', leftAlt}, extended(131)},
        KeyCase{"Alt+Backspace", {true, 0x08, 0x0E, u'\b', leftAlt}, extended(14)},
        // Nothing for releases, lone modifiers and Alt's keypad digits; the composed character
        // comes with the release of Alt.
        KeyCase{"release of a", {false, 0x41, 0x1E, u'a', 0}, std::nullopt},
        KeyCase{"release of F1", {false, vkF1, 0x3B, 0, 0}, std::nullopt},
        KeyCase{"Shift alone", {true, vkShift, 0x2A, 0, shift}, std::nullopt},
        KeyCase{"Alt alone", {true, WindowsKeys::altVirtualKey, 0x38, 0, leftAlt}, std::nullopt},
        KeyCase{"Alt with keypad 1", {true, vkNumpad1, 0x4F, 0, leftAlt}, std::nullopt},
        KeyCase{"release of Alt after Alt+130",
                {false, WindowsKeys::altVirtualKey, 0x38, u'\u00E9', 0},
                character(130)},
        KeyCase{"release of Alt", {false, WindowsKeys::altVirtualKey, 0x38, 0, 0}, std::nullopt}),
    [](const auto& info) { return caseName(info.param.name); });

} // namespace
