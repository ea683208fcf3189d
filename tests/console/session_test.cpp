#include <string>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/console_testing.h"
#include "console/key_input.h"
#include "console/text_screen.h"

using namespace TextScreen;

namespace {

const std::string clearTerminal = "\x1b[0m\x1b[?25l\x1b(B\x1b[H\x1b[2J";
const std::string farewell = "\x1b[0m\x1b(B\x1b[?25h";

class Session : public ::testing::Test {
  protected:
    void SetUp() override { ConsoleTesting::useFakeTerminal(); }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(Session, SmallWindowAtSetUpShowsARequestAndEscGivesUpWithCode5) {
    ConsoleTesting::resizeFakeTerminal(24, 72);
    ConsoleTesting::typeBytes("x");
    ConsoleTesting::typeBytes("\x1b");
    try {
        setUpScreen();
        FAIL() << "set-up went on in a small window";
    } catch (const ConsoleFailure& failure) {
        EXPECT_EQ(failure.code, 5);
    }
    restoreScreen();
    const std::string output = ConsoleTesting::terminalOutput();
    EXPECT_NE(output.find("Please make the window at least 80 x 30 (it is 72 x 24), or press ESC "
                          "to quit."),
              std::string::npos);
    EXPECT_EQ(output.find("\x1b[?25l"), std::string::npos); // no grid was drawn
    EXPECT_TRUE(output.ends_with(farewell + "\r\x1b[2K")) << output;
}

TEST_F(Session, CtrlCAtTheRequestAlsoGivesUpWithCode5) {
    ConsoleTesting::resizeFakeTerminal(30, 79);
    ConsoleTesting::requestBreak();
    EXPECT_THROW(setUpScreen(), ConsoleFailure);
    EXPECT_NO_THROW(KeyInput::checkBreak()); // the request was used up
}

TEST_F(Session, SetUpDrawsTheGridAtTheFirstFlushOnly) {
    setUpScreen();
    clearScreen();
    setColour(14);
    printText("Hello");
    const std::string output = ConsoleTesting::terminalOutput();
    EXPECT_EQ(output.rfind(clearTerminal, 0), 0U);
    EXPECT_EQ(count(output, clearTerminal), 1U);
    EXPECT_NE(output.find("\x1b[1;1H\x1b[0;93;40mHello"), std::string::npos);
}

TEST_F(Session, RestoreShowsTheLastScreenAndGoesBelowItOnce) {
    setUpScreen();
    clearScreen();
    moveCursor(15, 10);
    writeText("Number of processed membership records");
    restoreScreen();
    restoreScreen();
    const std::string output = ConsoleTesting::terminalOutput();
    EXPECT_NE(output.find("\x1b[0;97;40mNumber of processed"), std::string::npos);
    EXPECT_TRUE(output.ends_with(farewell + "\x1b[30;1H\r\n"));
    EXPECT_EQ(count(output, farewell), 1U);
}

TEST_F(Session, ShrunkWindowKeepsTheModelAndRepaintsWhenLargeAgain) {
    setUpScreen();
    clearScreen();
    printText("before");
    ConsoleTesting::resizeFakeTerminal(25, 80);
    printText(" during");
    std::string output = ConsoleTesting::terminalOutput();
    EXPECT_TRUE(output.ends_with("Please make the window at least 80 x 30 (it is 80 x 25)."));
    EXPECT_EQ(output.find("during"), std::string::npos);
    EXPECT_EQ(rowText(1).substr(0, 13), "before during");

    ConsoleTesting::resizeFakeTerminal(40, 100);
    printText(" after");
    output = ConsoleTesting::terminalOutput();
    const std::size_t repaint = output.rfind(clearTerminal);
    ASSERT_NE(repaint, std::string::npos);
    EXPECT_NE(output.find("before during after", repaint), std::string::npos);
}

TEST_F(Session, ProgramEndWhileTheWindowIsSmallErasesTheRequestLine) {
    setUpScreen();
    ConsoleTesting::resizeFakeTerminal(10, 40);
    printText("x");
    restoreScreen();
    EXPECT_TRUE(ConsoleTesting::terminalOutput().ends_with(farewell + "\r\x1b[2K"));
}

} // namespace
