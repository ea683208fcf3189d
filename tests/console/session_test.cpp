#include "console/console_session.h"

#include <string>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/key_input.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "console_testing.h"

using namespace TextScreen;
using Screen::printText;
using Screen::restoreScreen;
using Screen::setUpScreen;

namespace {

class ConsoleSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { ConsoleTesting::useFakeConsole(); }
};

TEST_F(ConsoleSessionTest, SmallWindowAtSetUpShowsARequestAndEscGivesUpWithCode5) {
    // The fake takes rows first, while the message names columns first: 24, 72 is reported as 72 x
    // 24.
    ConsoleTesting::resizeFakeConsole(24, 72);
    // The x must neither end the wait nor show the request again; only the ESC after it gives up.
    ConsoleTesting::typeText("x\x1b");
    try {
        setUpScreen();
        FAIL() << "set-up went on in a small window";
    } catch (const ConsoleFailure& failure) {
        EXPECT_EQ(failure.code, 5);
    }
    // Closing after a failed set-up is allowed, and the console still counts one close in all.
    restoreScreen();
    const ConsoleTesting::Shown shown = ConsoleTesting::shown();
    EXPECT_EQ(shown.allNotices,
              "Please make the window at least 80 x 30 (it is 72 x 24), or press ESC to quit.\n");
    EXPECT_EQ(shown.presents, 0); // no grid was drawn
    EXPECT_EQ(shown.closes, 1);
}

TEST_F(ConsoleSessionTest, CtrlCAtTheRequestAlsoGivesUpWithCode5) {
    // The rows are enough here; one missing column alone brings up the request.
    ConsoleTesting::resizeFakeConsole(30, 79);
    ConsoleTesting::requestBreak();
    EXPECT_THROW(setUpScreen(), ConsoleFailure);
    EXPECT_NO_THROW(KeyInput::checkBreak()); // the request was used up
}

TEST_F(ConsoleSessionTest, BreakWhileWaitingAtTheRequestGivesUpHavingShownItOnce) {
    ConsoleTesting::resizeFakeConsole(24, 80);
    ConsoleTesting::breakWhileWaiting();
    EXPECT_THROW(setUpScreen(), ConsoleFailure);
    // All notices are collected, one per line, so a second showing after the wake-up would appear
    // here as a repeated line.
    EXPECT_EQ(ConsoleTesting::shown().allNotices,
              "Please make the window at least 80 x 30 (it is 80 x 24), or press ESC to quit.\n");
}

// A small window of the program's own is set to the grid's size where the console allows it;
// the request is shown only where it does not, or where the window is shared with a shell.
TEST_F(ConsoleSessionTest, ASmallWindowOfItsOwnIsSizedWhereTheConsoleAllowsIt) {
    const struct {
        const char* name;
        bool ownWindow;
        bool sizable;
        const char* notices;
    } cases[] = {
        {"own, sizable", true, true, ""},
        {"own, fixed", true, false,
         "Please make the window at least 80 x 30 (it is 72 x 24), or press ESC to quit.\n"},
        {"shared, sizable", false, true,
         "Please make the window at least 80 x 30 (it is 72 x 24), or press ESC to quit.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleTesting::useFakeConsole();
        ConsoleTesting::resizeFakeConsole(24, 72);
        if (c.ownWindow) {
            ConsoleTesting::giveFakeConsoleItsOwnWindow();
        }
        if (c.sizable) {
            ConsoleTesting::letFakeConsoleBeSized();
        }
        ConsoleTesting::typeText("\x1b");
        if (*c.notices == '\0') {
            EXPECT_NO_THROW(setUpScreen());
            EXPECT_EQ(ConsoleSession::port().size(), (ConsoleSize{30, 80}));
        } else {
            EXPECT_THROW(setUpScreen(), ConsoleFailure);
        }
        EXPECT_EQ(ConsoleTesting::shown().allNotices, c.notices);
        restoreScreen();
    }
}

// After text printed as plain lines: the keys typed before are dropped, the next key ends the
// wait, and the console is given back.
TEST_F(ConsoleSessionTest, AKeyWaitOutsideTheSessionTakesOnlyAKeyTypedDuringIt) {
    ConsoleTesting::typeText("typed before");
    ConsoleTesting::pauseTyping();
    ConsoleTesting::typeText("x");
    ConsoleSession::waitForKeyOutside();
    const ConsoleTesting::Shown shown = ConsoleTesting::shown();
    EXPECT_FALSE(shown.open);
    EXPECT_EQ(shown.closes, 1);
    EXPECT_EQ(shown.presents, 0);
    EXPECT_FALSE(ConsoleSession::started());
    EXPECT_EQ(ConsoleSession::port().pollKey(), std::nullopt); // "x" was the key taken
}

TEST_F(ConsoleSessionTest, ABreakEndsTheKeyWaitOutsideTheSession) {
    ConsoleTesting::breakWhileWaiting();
    ConsoleSession::waitForKeyOutside();
    EXPECT_EQ(ConsoleTesting::shown().closes, 1);
}

TEST_F(ConsoleSessionTest, SetUpInALargeWindowPresentsTheGridAtTheFirstPrint) {
    ConsoleTesting::resizeFakeConsole(40, 100);
    setUpScreen();
    clearScreen();
    setColour(14);
    printText("Hello");
    const ConsoleTesting::Shown shown = ConsoleTesting::shown();
    EXPECT_TRUE(shown.open);
    EXPECT_EQ(shown.allNotices, "");
    EXPECT_EQ(shown.grid[0], (GridCell{'H', 14, false}));
}

TEST_F(ConsoleSessionTest, RestoreShowsTheLastScreenAndClosesOnce) {
    setUpScreen();
    clearScreen();
    moveCursor(15, 10);
    writeText("N");
    restoreScreen();
    // A second call must do nothing, since the end of a program can reach it by more than one
    // path.
    restoreScreen();
    const ConsoleTesting::Shown shown = ConsoleTesting::shown();
    // Row 15, column 10 counted from 1 is index 14 * 80 + 9; 15 is the colour in force when none
    // was set.
    EXPECT_EQ(shown.grid[14 * columns + 9], (GridCell{'N', 15, false}));
    EXPECT_FALSE(shown.open);
    EXPECT_EQ(shown.closes, 1);
}

TEST_F(ConsoleSessionTest, ShrunkWindowKeepsTheModelAndPresentsItWhenLargeAgain) {
    setUpScreen();
    clearScreen();
    printText("before");
    ConsoleTesting::resizeFakeConsole(25, 80);
    // Once set-up is done, a small window neither stops the program nor waits for a key: the print
    // returns and the notice offers no ESC.
    printText(" during");
    ConsoleTesting::Shown shown = ConsoleTesting::shown();
    EXPECT_EQ(shown.notice, "Please make the window at least 80 x 30 (it is 80 x 25).");
    EXPECT_EQ(shown.grid[7], GridCell{}); // " during" was not presented
    EXPECT_EQ(rowText(1).substr(0, 13), "before during");

    ConsoleTesting::resizeFakeConsole(40, 100);
    printText(" after");
    shown = ConsoleTesting::shown();
    EXPECT_EQ(shown.notice, "");
    // "before during" fills cells 0 to 12 and " after" cells 13 to 18, so the r at 18 shows that
    // the text printed while the window was small was not lost.
    EXPECT_EQ(shown.grid[18], (GridCell{'r', 15, false}));
}

// A window too small as the program ends, whether or not its change was seen: the model, not
// the request to enlarge it, is what the console is left with, as plain lines.
TEST_F(ConsoleSessionTest, RestoreInAWindowTooSmallLeavesTheModelAsLines) {
    for (const bool changeSeen : {false, true}) {
        SCOPED_TRACE(changeSeen ? "change seen" : "change not seen");
        // The second pass needs a fresh fake, or its count of closes would include the first pass.
        ConsoleTesting::useFakeConsole();
        setUpScreen();
        clearScreen();
        printText("Found 3");
        ConsoleTesting::resizeFakeConsole(30, 60);
        // Without this print nothing looks at the window between the resize and the end, so
        // restoreScreen has to check the size itself.
        if (changeSeen) {
            printText(" records");
        }
        // Taken before the restore, so that the comparison below shows that leaving lines does not
        // also present the grid.
        const int presents = ConsoleTesting::shown().presents;
        restoreScreen();
        const ConsoleTesting::Shown shown = ConsoleTesting::shown();
        ASSERT_TRUE(shown.leftAsLines);
        EXPECT_EQ(*shown.leftAsLines, TextScreen::grid());
        EXPECT_EQ(shown.presents, presents);
        EXPECT_EQ(shown.closes, 1);
    }
}

TEST_F(ConsoleSessionTest, RestoreInAWindowLargeAgainPresentsTheModel) {
    setUpScreen();
    clearScreen();
    ConsoleTesting::resizeFakeConsole(25, 80);
    printText("during");
    // No print follows, so restoreScreen is the first to see that the window is large enough
    // again.
    ConsoleTesting::resizeFakeConsole(30, 80);
    restoreScreen();
    const ConsoleTesting::Shown shown = ConsoleTesting::shown();
    EXPECT_FALSE(shown.leftAsLines);
    EXPECT_EQ(shown.grid[0], (GridCell{'d', 15, false}));
}

// Long work gives the console its chance without printing: an end request and a break each
// end the program there, and a break is acted on once.
TEST_F(ConsoleSessionTest, WorkEndsAtAnEndRequestAndAtABreak) {
    setUpScreen();
    clearScreen();
    ConsoleTesting::requestBreak();
    EXPECT_THROW(Screen::heartbeat(), BreakRequest);
    EXPECT_NO_THROW(printText("next"));
    ConsoleTesting::requestEnd();
    EXPECT_THROW(Screen::heartbeat(), BreakRequest);
}

} // namespace
