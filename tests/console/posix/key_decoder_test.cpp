#include "console/posix/key_decoder.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

using KeyDecoder::decodeKey;
using KeyDecoder::Outcome;
using KeyDecoder::unknownKey;

namespace {

constexpr unsigned char erase127 = 127;

struct SequenceCase {
    const char* family;
    std::string bytes;
    unsigned char code;
    unsigned char scanCode; // for code 0
};

// The family and the bytes, ESC as a word: "xterm Esc[15~".
std::string describe(const SequenceCase& c) {
    std::string text = c.family;
    for (const char b : c.bytes) {
        text += b == 27 ? std::string(" Esc") : std::string(1, b);
    }
    return text;
}

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << describe(c);
}

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Sequence, DecodesToOneKeyUnitTakingEveryByte) {
    const SequenceCase& c = GetParam();
    const KeyDecoder::Decoded decoded = decodeKey(c.bytes, false, erase127);
    ASSERT_EQ(decoded.outcome, Outcome::key);
    EXPECT_EQ(decoded.length, c.bytes.size());
    EXPECT_EQ(decoded.unit.code, c.code);
    if (c.code == 0) {
        EXPECT_EQ(decoded.unit.scanCode, c.scanCode);
    }
}

const std::string e = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Terminals, Sequence,
    ::testing::Values(
        // xterm, VTE, Konsole; tmux and screen pass the same.
        SequenceCase{"xterm", e + "OP", 0, 59}, SequenceCase{"xterm", e + "OQ", 0, 60},
        SequenceCase{"xterm", e + "OR", 0, 61}, SequenceCase{"xterm", e + "OS", 0, 62},
        SequenceCase{"xterm", e + "[15~", 0, 63}, SequenceCase{"xterm", e + "[17~", 0, 64},
        SequenceCase{"xterm", e + "[18~", 0, 65}, SequenceCase{"xterm", e + "[19~", 0, 66},
        SequenceCase{"xterm", e + "[20~", 0, 67}, SequenceCase{"xterm", e + "[21~", 0, 68},
        SequenceCase{"xterm", e + "[23~", 0, 133}, SequenceCase{"xterm", e + "[24~", 0, 134},
        SequenceCase{"xterm", e + "[A", 0, 72}, SequenceCase{"xterm", e + "[B", 0, 80},
        SequenceCase{"xterm", e + "[C", 0, 77}, SequenceCase{"xterm", e + "[D", 0, 75},
        SequenceCase{"xterm app", e + "OD", 0, 75}, SequenceCase{"xterm app", e + "OA", 0, 72},
        SequenceCase{"xterm", e + "[H", 0, 71}, SequenceCase{"xterm", e + "[F", 0, 79},
        SequenceCase{"xterm app", e + "OH", 0, 71}, SequenceCase{"xterm app", e + "OF", 0, 79},
        SequenceCase{"xterm", e + "[2~", 0, 82}, SequenceCase{"xterm", e + "[3~", 0, 83},
        SequenceCase{"xterm", e + "[5~", 0, 73}, SequenceCase{"xterm", e + "[6~", 0, 81},
        SequenceCase{"xterm", e + "[Z", 0, 15},
        // xterm modifiers: 2 Shift, 3 Alt, 5 Ctrl.
        SequenceCase{"xterm", e + "[1;2P", 0, 84}, SequenceCase{"xterm", e + "[1;5Q", 0, 95},
        SequenceCase{"xterm", e + "[1;3R", 0, 106}, SequenceCase{"xterm", e + "[15;2~", 0, 88},
        SequenceCase{"xterm", e + "[21;5~", 0, 103}, SequenceCase{"xterm", e + "[21;3~", 0, 113},
        SequenceCase{"xterm", e + "[23;2~", 0, 135}, SequenceCase{"xterm", e + "[24;5~", 0, 138},
        SequenceCase{"xterm", e + "[1;5D", 0, 115}, SequenceCase{"xterm", e + "[1;5C", 0, 116},
        SequenceCase{"xterm", e + "[1;3A", 0, 152}, SequenceCase{"xterm", e + "[1;2D", 0, 75},
        SequenceCase{"xterm", e + "[3;5~", 0, 147}, SequenceCase{"xterm", e + "[1;7P", 0, 104},
        // Meta (8) is taken as Alt.
        SequenceCase{"xterm", e + "[1;9P", 0, 104}, SequenceCase{"Konsole", e + "O2P", 0, 84},
        SequenceCase{"Konsole", e + "O5S", 0, 97},
        // Linux console.
        SequenceCase{"linux", e + "[[A", 0, 59}, SequenceCase{"linux", e + "[[B", 0, 60},
        SequenceCase{"linux", e + "[[E", 0, 63}, SequenceCase{"linux", e + "[1~", 0, 71},
        SequenceCase{"linux", e + "[4~", 0, 79}, SequenceCase{"linux", e + "[G", 0, 76},
        SequenceCase{"linux", e + "[25~", 0, 86}, SequenceCase{"linux", e + "[26~", 0, 87},
        SequenceCase{"linux", e + "[28~", 0, 88}, SequenceCase{"linux", e + "[29~", 0, 89},
        SequenceCase{"linux", e + "[31~", 0, 90}, SequenceCase{"linux", e + "[32~", 0, 91},
        SequenceCase{"linux", e + "[33~", 0, 92},
        // rxvt and urxvt; VT220 numbers its keys the same way.
        SequenceCase{"rxvt", e + "[11~", 0, 59}, SequenceCase{"rxvt", e + "[14~", 0, 62},
        SequenceCase{"rxvt", e + "[7~", 0, 71}, SequenceCase{"rxvt", e + "[8~", 0, 79},
        SequenceCase{"rxvt", e + "[34~", 0, 93}, SequenceCase{"rxvt", e + "[11^", 0, 94},
        SequenceCase{"rxvt", e + "[23$", 0, 135}, SequenceCase{"rxvt", e + "[2$", 0, 82},
        SequenceCase{"rxvt", e + "[11@", 0, 94}, SequenceCase{"rxvt", e + "Od", 0, 115},
        SequenceCase{"rxvt", e + "[d", 0, 75}, SequenceCase{"rxvt", e + e + "[11~", 0, 104},
        SequenceCase{"rxvt", e + e + "OD", 0, 155},
        // Alt with a character key.
        SequenceCase{"alt", e + "a", 0, 30}, SequenceCase{"alt", e + "Q", 0, 16},
        SequenceCase{"alt", e + "m", 0, 50}, SequenceCase{"alt", e + "1", 0, 120},
        SequenceCase{"alt", e + "0", 0, 129}, SequenceCase{"alt", e + "=", 0, 131},
        SequenceCase{"alt", e + "\x7f", 0, 14}, SequenceCase{"alt", e + "!", 0, unknownKey},
        // The keypad in application mode.
        SequenceCase{"keypad", e + "OM", 13, 0}, SequenceCase{"keypad", e + "Op", '0', 0},
        SequenceCase{"keypad", e + "Oy", '9', 0}, SequenceCase{"keypad", e + "Ok", '+', 0},
        // Unknown sequences are one extended key each.
        SequenceCase{"unknown", e + "[99~", 0, unknownKey},
        SequenceCase{"unknown", e + "[?1;2c", 0, unknownKey},
        SequenceCase{"unknown", e + "[1;2;3 q", 0, unknownKey},
        SequenceCase{"unknown", e + "[[Z", 0, unknownKey},
        SequenceCase{"unknown", e + "Oz", 0, unknownKey},
        // Plain bytes.
        SequenceCase{"plain", "a", 'a', 0}, SequenceCase{"plain", "\r", 13, 0},
        SequenceCase{"plain", "\x7f", 8, 0}, SequenceCase{"plain", "\x08", 8, 0},
        SequenceCase{"plain", "\t", 9, 0}, SequenceCase{"plain", "\x01", 1, 0},
        SequenceCase{"plain", "\xc3", 0xc3, 0}, SequenceCase{"plain", "\xff", 0xff, 0},
        SequenceCase{"plain", std::string(1, '\0'), 0, 3}),
    [](const auto& info) { return caseName(describe(info.param)); });

TEST(KeyDecoder, LoneEscWaitsUntilSettledThenIsTheEscKey) {
    EXPECT_EQ(decodeKey(e, false, erase127).outcome, Outcome::incomplete);
    const KeyDecoder::Decoded settled = decodeKey(e, true, erase127);
    ASSERT_EQ(settled.outcome, Outcome::key);
    EXPECT_EQ(settled.unit.code, 27);
    EXPECT_EQ(settled.length, 1U);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForTheRest) {
    for (const std::string& part : {e + "[", e + "[1", e + "[15", e + "[15;", e + "O", e + "O5",
                                    e + "[[", e + e, e + e + "["}) {
        EXPECT_EQ(decodeKey(part, false, erase127).outcome, Outcome::incomplete) << part.substr(1);
    }
}

TEST(KeyDecoder, UnfinishedSequenceOnceSettledIsSwallowedWhole) {
    for (const std::string& part : {e + "[", e + "[15", e + "[1;5", e + "[["}) {
        const KeyDecoder::Decoded decoded = decodeKey(part, true, erase127);
        ASSERT_EQ(decoded.outcome, Outcome::key) << part.substr(1);
        EXPECT_EQ(decoded.unit.code, 0);
        EXPECT_EQ(decoded.length, part.size());
    }
}

TEST(KeyDecoder, ByteThatCannotContinueASequenceEndsIt) {
    const KeyDecoder::Decoded decoded = decodeKey(e + "[1\rx", false, erase127);
    ASSERT_EQ(decoded.outcome, Outcome::key);
    EXPECT_EQ(decoded.unit.scanCode, unknownKey);
    EXPECT_EQ(decoded.length, 3U); // the carriage return is a key of its own
}

TEST(KeyDecoder, EscBeforeAnotherEscOrAByteAbove127IsTheEscKey) {
    for (const std::string& bytes : {e + e + "a", e + "\xc3\xa9", e + "\r"}) {
        const KeyDecoder::Decoded decoded = decodeKey(bytes, false, erase127);
        ASSERT_EQ(decoded.outcome, Outcome::key);
        EXPECT_EQ(decoded.unit.code, 27);
        EXPECT_EQ(decoded.length, 1U);
    }
}

TEST(KeyDecoder, OnlyTheFrontKeyIsTaken) {
    const KeyDecoder::Decoded decoded = decodeKey(e + "[Dabc", false, erase127);
    EXPECT_EQ(decoded.unit.scanCode, 75);
    EXPECT_EQ(decoded.length, 3U);
}

TEST(KeyDecoder, TerminalsEraseCharacterIsBackspace) {
    EXPECT_EQ(decodeKey("\x08", false, 8).unit.code, 8);
    EXPECT_EQ(decodeKey("\x15", false, 0x15).unit.code, 8);
    EXPECT_EQ(decodeKey("\x15", false, 127).unit.code, 0x15);
    EXPECT_EQ(decodeKey("\r", false, '\r').unit.code, 13); // an erase of CR would lose Enter
    // An erase character of 0 means none: NUL stays Ctrl+@.
    EXPECT_EQ(decodeKey(std::string(1, '\0'), false, 0).unit.scanCode, 3);
}

TEST(KeyDecoder, NothingToDecode) {
    EXPECT_EQ(decodeKey("", true, erase127).outcome, Outcome::nothing);
}

} // namespace
