#include "console/key_input.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/pc_keys.h"
#include "console/screen.h"
#include "console_fixture.h"

using namespace KeyInput;
using ConsoleTesting::pressKey;
using ConsoleTesting::typeText;
using PcKeys::Key;

namespace {

// The program's own assignments, as its start sequence makes them.
class Keys : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        resetKeys();
        assignFunctionKey(1, "@");
        assignFunctionKey(2, "#");
        assignFunctionKey(3, "$");
        assignFunctionKey(4, "%");
        assignFunctionKey(5, "&");
        assignFunctionKey(10, "+");
    }
};

std::optional<KeyUnit> character(char c) {
    return KeyUnit{static_cast<unsigned char>(c), 0};
}

std::optional<KeyUnit> extended(unsigned char scanCode) {
    return KeyUnit{0, scanCode};
}

TEST_F(Keys, PollWithNothingTypedGivesNothingEveryTime) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pollKey(), std::nullopt);
    }
}

TEST_F(Keys, FunctionKeysWithTextsGiveTheirTextsLikeTheTypedCharacters) {
    pressKey(Key::f1);
    typeText("@");
    pressKey(Key::f2);
    pressKey(Key::f3);
    pressKey(Key::f4);
    pressKey(Key::f5);
    pressKey(Key::f10);
    typeText("+");
    for (const char expected : {'@', '@', '#', '$', '%', '&', '+', '+'}) {
        EXPECT_EQ(pollKey(), character(expected));
    }
    EXPECT_EQ(pollKey(), std::nullopt);
}

TEST_F(Keys, KeysWithoutTextGiveCodeZeroAndTheirScanCode) {
    pressKey(Key::f6);
    pressKey(Key::f1, PcKeys::shift);
    pressKey(Key::f12);
    pressKey(Key::left);
    typeText("\x1b");
    EXPECT_EQ(pollKey(), extended(64));
    EXPECT_EQ(pollKey(), extended(84)); // Shift+F1: not F1, so no "@"
    EXPECT_EQ(pollKey(), extended(134));
    EXPECT_EQ(pollKey(), extended(75));
    EXPECT_EQ(pollKey(), character(27));
}

TEST_F(Keys, LongTextIsDeliveredWholeBeforeKeysTypedAfterIt) {
    assignFunctionKey(5, "abc");
    pressKey(Key::f5);
    typeText("x");
    for (const char expected : {'a', 'b', 'c', 'x'}) {
        EXPECT_EQ(pollKey(), character(expected));
    }
    EXPECT_EQ(pollKey(), std::nullopt);
}

TEST_F(Keys, TextsAreCutToFifteenCharactersAndEmptyTextRemovesOne) {
    assignFunctionKey(12, "0123456789abcdefghij");
    assignFunctionKey(1, "");
    pressKey(Key::f12);
    pressKey(Key::f1);
    std::string delivered;
    for (int i = 0; i < 15; ++i) {
        delivered += static_cast<char>(pollKey().value().code);
    }
    EXPECT_EQ(delivered, "0123456789abcde");
    EXPECT_EQ(pollKey(), extended(59));
}

TEST_F(Keys, KeyNumbersOutsideOneToTwelveFailWithCode5AndChangeNothing) {
    for (const int key : {0, 13, -1}) {
        EXPECT_THROW(assignFunctionKey(key, "x"), ConsoleFailure) << key;
    }
    pressKey(Key::f1);
    EXPECT_EQ(pollKey(), character('@'));
}

TEST_F(Keys, ResetEmptiesTextsAndExpansionButKeepsTypeAhead) {
    assignFunctionKey(3, "xyz");
    pressKey(Key::f3);
    typeText("q");
    EXPECT_EQ(pollKey(), character('x'));
    resetKeys();
    EXPECT_EQ(pollKey(), character('q'));
    pressKey(Key::f1);
    EXPECT_EQ(pollKey(), extended(59));
}

TEST_F(Keys, WaitForKeyOrBreakGivesEveryUnitAsTyped) {
    typeText("A\x08\r");
    pressKey(Key::right);
    EXPECT_EQ(waitForKeyOrBreak(), character('A'));
    EXPECT_EQ(waitForKeyOrBreak(), character(8));
    EXPECT_EQ(waitForKeyOrBreak(), character(13));
    EXPECT_EQ(waitForKeyOrBreak(), extended(77));
}

TEST_F(Keys, WaitUntilKeyReadyTakesNothing) {
    typeText("z");
    waitUntilKeyReady();
    waitUntilKeyReady();
    EXPECT_EQ(pollKey(), character('z'));
}

TEST_F(Keys, WaitUntilKeyReadyLeavesABreakToThePoll) {
    ConsoleTesting::breakWhileWaiting();
    typeText("z");
    EXPECT_NO_THROW(waitUntilKeyReady());
    EXPECT_THROW(pollKey(), BreakRequest);
}

TEST_F(Keys, BreakInPollActsOnlyWithTheNextKeyWhichIsDiscarded) {
    ConsoleTesting::requestBreak();
    EXPECT_EQ(pollKey(), std::nullopt);
    pressKey(Key::f1);
    typeText("q");
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_EQ(pollKey(), std::nullopt); // the type-ahead went with it
    typeText("r");
    EXPECT_EQ(pollKey(), character('r'));
}

TEST_F(Keys, BreakDiscardsThePendingExpansion) {
    assignFunctionKey(4, "long");
    pressKey(Key::f4);
    EXPECT_EQ(pollKey(), character('l'));
    ConsoleTesting::requestBreak();
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_EQ(pollKey(), std::nullopt);
}

TEST_F(Keys, BreakEndsWaitForKeyOrBreakAtOnceEvenWithKeysWaiting) {
    typeText("abc");
    ConsoleTesting::requestBreak();
    EXPECT_THROW(waitForKeyOrBreak(), BreakRequest);
    EXPECT_EQ(pollKey(), std::nullopt);
}

TEST_F(Keys, BreakWhileWaitForKeyOrBreakWaitsEndsIt) {
    ConsoleTesting::breakWhileWaiting();
    typeText("a"); // typed after the break: never taken by this wait
    EXPECT_THROW(waitForKeyOrBreak(), BreakRequest);
}

TEST_F(Keys, ResetKeysClearsAPendingBreak) {
    ConsoleTesting::requestBreak();
    resetKeys();
    EXPECT_NO_THROW(checkBreak());
}

TEST_F(Keys, SignalToEndStopsEveryWaitAndPrintAndStaysSet) {
    typeText("k");
    ConsoleTesting::requestEnd();
    EXPECT_THROW(waitUntilKeyReady(), BreakRequest);
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_THROW(waitForKeyOrBreak(), BreakRequest);
    EXPECT_THROW(Screen::printText("x"), BreakRequest);
    resetKeys();
    EXPECT_THROW(checkBreak(), BreakRequest);
}

} // namespace
