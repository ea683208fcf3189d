#include "console/key_input.h"

#include <string>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/console_testing.h"
#include "console/text_screen.h"
#include "console_fixture.h"

using namespace KeyInput;
using ConsoleTesting::typeBytes;

namespace {

// The program's own assignments, as its start sequence makes them.
class Keys : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        resetKeys();
        assignFunctionKey(1, "@");
        assignFunctionKey(2, "#");
        assignFunctionKey(10, "+");
    }
};

std::string extendedKey(unsigned char scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

TEST_F(Keys, PollWithNothingTypedReturnsEmptyEveryTime) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pollKey(), "");
    }
}

TEST_F(Keys, FunctionKeysWithTextsGiveTheirTextsLikeTheTypedCharacters) {
    typeBytes("\x1bOP@\x1bOQ\x1b[21~+");
    for (const char* expected : {"@", "@", "#", "+", "+"}) {
        EXPECT_EQ(pollKey(), expected);
    }
    EXPECT_EQ(pollKey(), "");
}

TEST_F(Keys, KeysWithoutTextGiveCodeZeroAndTheirScanCode) {
    typeBytes("\x1bOR\x1b[1;2P\x1b[24~\x1b[D\x1b");
    EXPECT_EQ(pollKey(), extendedKey(61)); // F3
    EXPECT_EQ(pollKey(), extendedKey(84)); // Shift+F1: not F1, so no "@"
    EXPECT_EQ(pollKey(), extendedKey(134));
    EXPECT_EQ(pollKey(), extendedKey(75));
    EXPECT_EQ(pollKey(), "\x1b");
}

TEST_F(Keys, LongTextIsDeliveredWholeBeforeKeysTypedAfterIt) {
    assignFunctionKey(5, "abc");
    typeBytes("\x1b[15~x");
    for (const char* expected : {"a", "b", "c", "x", ""}) {
        EXPECT_EQ(pollKey(), expected);
    }
}

TEST_F(Keys, TextsAreCutToFifteenCharactersAndEmptyTextRemovesOne) {
    assignFunctionKey(12, "0123456789abcdefghij");
    assignFunctionKey(1, "");
    typeBytes("\x1b[24~\x1bOP");
    std::string delivered;
    for (int i = 0; i < 15; ++i) {
        delivered += pollKey();
    }
    EXPECT_EQ(delivered, "0123456789abcde");
    EXPECT_EQ(pollKey(), extendedKey(59));
}

TEST_F(Keys, KeyNumbersOutsideOneToTwelveFailWithCode5AndChangeNothing) {
    for (const int key : {0, 13, -1}) {
        EXPECT_THROW(assignFunctionKey(key, "x"), ConsoleFailure) << key;
    }
    typeBytes("\x1bOP");
    EXPECT_EQ(pollKey(), "@");
}

TEST_F(Keys, ResetEmptiesTextsAndExpansionButKeepsTypeAhead) {
    assignFunctionKey(3, "xyz");
    typeBytes("\x1bORq");
    EXPECT_EQ(pollKey(), "x");
    resetKeys();
    EXPECT_EQ(pollKey(), "q");
    typeBytes("\x1bOP");
    EXPECT_EQ(pollKey(), extendedKey(59));
}

TEST_F(Keys, TakeKeyGivesCodesBackspaceAndExtendedKeys) {
    typeBytes("A\x7f\r\x1b[C");
    EXPECT_EQ(takeKey().code, 'A');
    EXPECT_EQ(takeKey().code, 8);
    EXPECT_EQ(takeKey().code, 13);
    const KeyUnit right = takeKey();
    EXPECT_EQ(right.code, 0);
    EXPECT_EQ(right.scanCode, 77);
}

TEST_F(Keys, AwaitKeyTakesNothing) {
    typeBytes("z");
    awaitKey();
    awaitKey();
    EXPECT_EQ(pollKey(), "z");
}

TEST_F(Keys, BreakInPollActsOnlyWithTheNextKeyWhichIsDiscarded) {
    ConsoleTesting::requestBreak();
    EXPECT_EQ(pollKey(), "");
    typeBytes("\x1bOPq");
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_EQ(pollKey(), ""); // the type-ahead went with it
    typeBytes("r");
    EXPECT_EQ(pollKey(), "r");
}

TEST_F(Keys, BreakDiscardsThePendingExpansion) {
    assignFunctionKey(4, "long");
    typeBytes("\x1bOS");
    EXPECT_EQ(pollKey(), "l");
    ConsoleTesting::requestBreak();
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_EQ(pollKey(), "");
}

TEST_F(Keys, BreakEndsTakeKeyAtOnceEvenWithKeysWaiting) {
    typeBytes("abc");
    ConsoleTesting::requestBreak();
    EXPECT_THROW(takeKey(), BreakRequest);
    EXPECT_EQ(pollKey(), "");
}

TEST_F(Keys, ResetKeysClearsAPendingBreak) {
    ConsoleTesting::requestBreak();
    resetKeys();
    EXPECT_NO_THROW(checkBreak());
}

TEST_F(Keys, SignalToEndStopsEveryWaitAndPrintAndStaysSet) {
    typeBytes("k");
    ConsoleTesting::requestEnd();
    EXPECT_THROW(awaitKey(), BreakRequest);
    EXPECT_THROW(pollKey(), BreakRequest);
    EXPECT_THROW(takeKey(), BreakRequest);
    EXPECT_THROW(TextScreen::printText("x"), BreakRequest);
    resetKeys();
    EXPECT_THROW(checkBreak(), BreakRequest);
}

} // namespace
