#include "console/line_entry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/key_input.h"
#include "console/pc_keys.h"
#include "console/text_screen.h"
#include "console_fixture.h"

using namespace TextScreen;
using ConsoleTesting::typeText;
using LineEntry::readAnswer;
using PcKeys::Key;

namespace {

struct FieldCase {
    std::string line;
    std::string answer;
};

class AnswerField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(AnswerField, FromTheTypedLine) {
    EXPECT_EQ(LineEntry::answerField(GetParam().line), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerField,
    ::testing::Values(FieldCase{"   LOG.TXT  ", "LOG.TXT  "}, FieldCase{"A,B", "A"},
                      FieldCase{",A", ""}, FieldCase{"    ", ""}, FieldCase{"", ""},
                      FieldCase{"\"A,B\"", "A,B"}, FieldCase{"\"A,B", "A,B"},
                      FieldCase{" \"x y\" rest", "x y"}, FieldCase{"a\"b,c", "a\"b"},
                      FieldCase{"\t\n LOG", "LOG"}, FieldCase{"\"\"", ""},
                      FieldCase{"\xc3\xa9t\xc3\xa9.log", "\xc3\xa9t\xc3\xa9.log"}));

class LineEntry : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        KeyInput::resetKeys();
        KeyInput::assignFunctionKey(1, "@");
        KeyInput::assignFunctionKey(2, "#");
        KeyInput::assignFunctionKey(10, "+");
        setColour(7);
        moveCursor(13, 1);
    }
};

struct EntryCase {
    std::vector<ConsoleTesting::Typed> typed; // the last ends with Enter
    std::string answer;
    std::string shown; // row 13 after the prompt "P: "
};

class Editing : public LineEntry, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(Editing, AnswerAndEcho) {
    ConsoleTesting::type(GetParam().typed);
    EXPECT_EQ(readAnswer("P: "), GetParam().answer);
    std::string shown = "P: " + GetParam().shown;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shownRow(13), shown);
    EXPECT_EQ(cursorRow(), 14);
    EXPECT_EQ(cursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Editing,
    ::testing::Values(
        EntryCase{{"LOG.TXT\r"}, "LOG.TXT", "LOG.TXT"},
        EntryCase{{"abc\x08\x08x\r"}, "ax", "ax"},       // Backspace
        EntryCase{{"abc", Key::left, "\r"}, "ab", "ab"}, // Left arrow erases
        EntryCase{{"abc\x1b\r"}, "", ""},                // ESC erases everything
        EntryCase{{"abc\x1b"
                   "de\r"},
                  "de",
                  "de"},                                  // and typing goes on after the prompt
        EntryCase{{"\x1b\x08q\r"}, "q", "q"},             // ESC and Backspace on an empty line
        EntryCase{{Key::f2, Key::f10, "\r"}, "#+", "#+"}, // F2 and F10 give their texts
        EntryCase{{"a", Key::right, "b", Key::home, "\r"},
                  std::string("a\0b\0", 4),
                  std::string("a\0b\0", 4)},   // Right arrow and Home: code 0
        EntryCase{{"a\tb\r"}, "a\tb", "a\tb"}, // control codes are kept and shown
        EntryCase{{"\xc3\xa9.log\r"}, "\xc3\xa9.log", "\xc3\xa9.log"}, // bytes above 127 as typed
        EntryCase{{"  x, y\r"}, "x", "  x, y"}, EntryCase{{"\r"}, "", ""}));

TEST_F(LineEntry, PromptIsWrittenInTheCurrentColourWithNothingAdded) {
    typeText("\r");
    readAnswer("Input log filename: ");
    EXPECT_EQ(rowText(13).substr(0, 21), "Input log filename:  ");
    EXPECT_EQ(cellAt(13, 1).colour, 7);
}

TEST_F(LineEntry, KeepsTheFirst255CharactersAndEditsAtTheLimit) {
    typeText(std::string(300, 'k') + "\x08" + "z" + "w\r");
    const std::string answer = readAnswer("");
    EXPECT_EQ(answer, std::string(254, 'k') + "z");
}

TEST_F(LineEntry, EraseCrossesBackIntoEarlierRows) {
    moveCursor(13, 70);
    typeText(std::string(15, 'a') + std::string(6, '\x08') + "\r");
    EXPECT_EQ(readAnswer("P: "), std::string(9, 'a'));
    EXPECT_EQ(rowText(13).substr(69), "P: " + std::string(8, 'a'));
    EXPECT_EQ(shownRow(14), "a");
    EXPECT_EQ(cursorRow(), 15);
}

TEST_F(LineEntry, TextEndingInColumn80LeavesTheCursorTwoRowsDown) {
    typeText(std::string(77, 'x') + "\r");
    readAnswer("P: ");
    EXPECT_EQ(cursorRow(), 15);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(LineEntry, BreakWhileWaitingEndsTheEntryAtOnce) {
    typeText("ab");
    ConsoleTesting::breakWhileWaiting();
    typeText("cd\r"); // typed after the break: never taken
    EXPECT_THROW(readAnswer("P: "), BreakRequest);
    EXPECT_EQ(shownRow(13), "P: ab");
}

TEST_F(LineEntry, BlockCursorIsShownWhileWaitingAndRemovedWhenTheWaitEnds) {
    typeText("ab");
    ConsoleTesting::breakWhileWaiting();
    EXPECT_THROW(readAnswer("P: "), BreakRequest);
    const GridCell waiting = ConsoleTesting::shown().gridAtWait[12 * columns + 5];
    EXPECT_EQ(waiting, (GridCell{' ', 0, true}));
    Screen::restoreScreen();
    const GridCell after = ConsoleTesting::shown().grid[12 * columns + 5];
    EXPECT_EQ(after, (GridCell{' ', 0, false}));
}

} // namespace
