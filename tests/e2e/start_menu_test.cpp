#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens.h"
#include "tmux_session.h"

namespace {

using screens::startScreen;

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StartMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        session.copyExamples();
        session.start();
        ASSERT_TRUE(session.waitForRow(13, startScreen()[12])) << "no start screen";
    }
    TmuxSession session;
};

TEST_F(StartMenu, StartScreenShowsTitleAndMenuInTheirColours) {
    EXPECT_EQ(session.rows(), startScreen());

    const TmuxSession::Screen screen = session.capture();
    for (int row = 0; row < 3; ++row) {
        for (size_t column = 0; column < rowText(screen[row]).size(); ++column) {
            EXPECT_EQ(screen[row][column].foreground, screens::lightCyan)
                << "row " << row + 1 << " column " << column + 1;
        }
    }
    // Key names in yellow from column 10, their descriptions in light grey.
    const struct {
        int row;
        size_t keyNameLength;
    } entries[] = {{6, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 5}, {13, 5}};
    for (const auto& entry : entries) {
        const std::vector<TmuxSession::Cell>& cells = screen[entry.row - 1];
        const size_t end = rowText(cells).size();
        for (size_t column = 9; column < end; ++column) {
            const bool keyName = column < 9 + entry.keyNameLength;
            EXPECT_EQ(cells[column].foreground, keyName ? screens::yellow : screens::lightGrey)
                << "row " << entry.row << " column " << column + 1;
        }
    }
}

// F10 shows the help text, any key its second page, any key the start screen again. Every key
// turns a page and is taken: F1, F2 and ESC neither start a job nor end the program.
TEST_F(StartMenu, HelpPagesAndBackToAnIdenticalStartScreen) {
    const std::vector<std::string> first = session.rows();
    const struct {
        const char* toSecondPage;
        const char* toStart;
    } leaves[] = {{"F1", "Escape"}, {"x", "F2"}, {"Enter", "F10"}};
    for (const auto& leave : leaves) {
        SCOPED_TRACE(leave.toSecondPage);
        session.press("F10");
        ASSERT_TRUE(session.waitForRow(29, screens::helpScreen()[28]));
        EXPECT_EQ(session.rows(), screens::helpScreen());
        const TmuxSession::Screen help = session.capture();
        EXPECT_EQ(help[3][0].foreground, screens::lightGrey);
        EXPECT_EQ(help[28][23].foreground, screens::yellow);
        session.press(leave.toSecondPage);
        ASSERT_TRUE(session.waitForRow(4, screens::helpSecondPage()[3]));
        EXPECT_EQ(session.rows(), screens::helpSecondPage());
        const TmuxSession::Screen second = session.capture();
        EXPECT_EQ(second[3][0].foreground, screens::lightGrey);
        EXPECT_EQ(second[28][23].foreground, screens::yellow);
        session.press(leave.toStart);
        ASSERT_TRUE(session.waitForRow(13, startScreen()[12]));
        EXPECT_EQ(session.rows(), first);
    }
}

// "@" and "#" are covered by the complete jobs, which start with them as well as with F1, F2.
TEST_F(StartMenu, PlusShowsTheHelpLikeF10) {
    session.type("+");
    ASSERT_TRUE(session.waitForRow(29, screens::helpScreen()[28]));
    EXPECT_EQ(session.rows(), screens::helpScreen());
}

TEST_F(StartMenu, OtherKeysChangeNothing) {
    for (const char* key : {"a", "Z", "5", "Enter", "Space", "F6", "F9", "F12", "Up", "Home", "DC",
                            "S-F1", "S-F3", "BSpace", "Tab"}) {
        session.press(key);
    }
    session.type("!*'^");
    ASSERT_TRUE(session.waitForInputTaken()) << "keys not taken";
    EXPECT_EQ(session.rows(), startScreen());
    session.press("F10");
    EXPECT_TRUE(session.waitForRow(29, screens::helpScreen()[28])) << "menu stopped listening";
}

TEST_F(StartMenu, EscapeEndsAndGivesTheTerminalBack) {
    const std::vector<std::string> filesBefore = filesIn(session.workDir());
    session.press("Escape");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
    EXPECT_EQ(filesIn(session.workDir()), filesBefore);
    // The menu stays readable in the terminal.
    EXPECT_TRUE(session.waitForText("[F1] - find only single record of any Member"));
    EXPECT_TRUE(session.waitForText("[F10] - help"));
}

TEST(SmallWindow, AsksToEnlargeThenShowsTheStartScreen) {
    TmuxSession session;
    session.start(60, 20);
    ASSERT_TRUE(session.waitForText("80 x 30")) << "no request to enlarge the window";
    session.resize(80, 30);
    ASSERT_TRUE(session.waitForRow(13, startScreen()[12]));
    EXPECT_EQ(session.rows(), startScreen());
    session.press("Escape");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST(SmallWindow, EscapeWhileWaitingEndsWithAOneLineReport) {
    TmuxSession session;
    session.start(60, 20);
    ASSERT_TRUE(session.waitForText("80 x 30"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 5);
    EXPECT_TRUE(session.waitForText("failure code 5"));
    EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
}

} // namespace
