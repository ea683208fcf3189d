#include "console/pc_keys.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

using PcKeys::Key;

namespace {

struct UnitCase {
    Key key;
    int modifiers;
    unsigned char scanCode;
};

// "CtrlF5": the modifiers held, then the key.
std::string caseName(const UnitCase& c) {
    constexpr std::array<const char*, 24> keys{
        "F1",   "F2",  "F3",     "F4",       "F5",     "F6",     "F7",     "F8",
        "F9",   "F10", "F11",    "F12",      "Up",     "Down",   "Right",  "Left",
        "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "Centre", "BackTab"};
    std::string name;
    for (const auto& [modifier, text] :
         {std::pair{PcKeys::shift, "Shift"}, std::pair{PcKeys::ctrl, "Ctrl"},
          std::pair{PcKeys::alt, "Alt"}}) {
        if ((c.modifiers & modifier) != 0) {
            name += text;
        }
    }
    return name + keys.at(static_cast<std::size_t>(c.key));
}

class PcKeyUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(PcKeyUnit, IsTheScanCodeThePcGives) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(PcKeys::unit(c.key, c.modifiers), (KeyUnit{0, c.scanCode}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PcKeyUnit,
    ::testing::Values(
        // Plain.
        UnitCase{Key::f1, 0, 59}, UnitCase{Key::f10, 0, 68}, UnitCase{Key::f11, 0, 133},
        UnitCase{Key::f12, 0, 134}, UnitCase{Key::up, 0, 72}, UnitCase{Key::down, 0, 80},
        UnitCase{Key::right, 0, 77}, UnitCase{Key::left, 0, 75}, UnitCase{Key::home, 0, 71},
        UnitCase{Key::end, 0, 79}, UnitCase{Key::pageUp, 0, 73}, UnitCase{Key::pageDown, 0, 81},
        UnitCase{Key::insert, 0, 82}, UnitCase{Key::del, 0, 83}, UnitCase{Key::centre, 0, 76},
        UnitCase{Key::backTab, 0, 15},
        // Shift: the function keys have their own codes, the cursor keys do not.
        UnitCase{Key::f1, PcKeys::shift, 84}, UnitCase{Key::f12, PcKeys::shift, 136},
        UnitCase{Key::up, PcKeys::shift, 72},
        // Ctrl and Alt.
        UnitCase{Key::f5, PcKeys::ctrl, 98}, UnitCase{Key::f11, PcKeys::ctrl, 137},
        UnitCase{Key::left, PcKeys::ctrl, 115}, UnitCase{Key::pageUp, PcKeys::ctrl, 132},
        UnitCase{Key::f10, PcKeys::alt, 113}, UnitCase{Key::del, PcKeys::alt, 163},
        UnitCase{Key::backTab, PcKeys::alt, 165},
        // Alt wins over Ctrl, Ctrl over Shift.
        UnitCase{Key::f2, PcKeys::alt | PcKeys::ctrl | PcKeys::shift, 105},
        UnitCase{Key::f2, PcKeys::ctrl | PcKeys::shift, 95},
        // No PC code.
        UnitCase{Key::centre, PcKeys::alt, ScanCode::unknown}),
    [](const auto& info) { return caseName(info.param); });

} // namespace
