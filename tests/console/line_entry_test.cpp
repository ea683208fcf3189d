#include "console/line_entry.h"

#include <ostream>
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
    const char* name;
    std::string line;
    std::string answer;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswerField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(AnswerField, FromTheTypedLine) {
    EXPECT_EQ(LineEntry::answerField(GetParam().line), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerField,
    ::testing::Values(FieldCase{"LeadingSpacesSkipped", "   LOG.TXT  ", "LOG.TXT  "},
                      FieldCase{"UpToTheComma", "A,B", "A"},
                      FieldCase{"UpToTheFirstOfTwoCommas", "A,B,C", "A"},
                      FieldCase{"CommaFirst", ",A", ""}, FieldCase{"OnlySpaces", "    ", ""},
                      FieldCase{"Empty", "", ""}, FieldCase{"Quoted", "\"A,B\"", "A,B"},
                      FieldCase{"QuoteNotClosed", "\"A,B", "A,B"},
                      FieldCase{"QuotedThenRest", " \"x y\" rest", "x y"},
                      FieldCase{"QuoteInside", "a\"b,c", "a\"b"},
                      FieldCase{"TabAndLineFeedSkipped", "\t\n LOG", "LOG"},
                      FieldCase{"EmptyQuotes", "\"\"", ""},
                      FieldCase{"BytesAbove127", "\xc3\xa9t\xc3\xa9.log", "\xc3\xa9t\xc3\xa9.log"}),
    [](const auto& info) { return std::string(info.param.name); });

class TypedAnswer : public ConsoleTest {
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
    const char* name;
    std::vector<ConsoleTesting::Typed> typed; // the last ends with Enter
    std::string answer;
    std::string shown; // row 13 after the prompt "P: "
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class Editing : public TypedAnswer, public ::testing::WithParamInterface<EntryCase> {};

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
    ::testing::Values(EntryCase{"Plain", {"LOG.TXT\r"}, "LOG.TXT", "LOG.TXT"},
                      EntryCase{"Backspace", {"abc\x08\x08x\r"}, "ax", "ax"},
                      EntryCase{"LeftArrowErases", {"abc", Key::left, "\r"}, "ab", "ab"},
                      EntryCase{"EscErasesAll", {"abc\x1b\r"}, "", ""},
                      EntryCase{"TypingGoesOnAfterEsc",
                                {"abc\x1b"
                                 "de\r"},
                                "de",
                                "de"},
                      EntryCase{"EscAndBackspaceOnEmptyLine", {"\x1b\x08q\r"}, "q", "q"},
                      EntryCase{"FunctionKeyTexts", {Key::f2, Key::f10, "\r"}, "#+", "#+"},
                      // Right arrow and Home give code 0.
                      EntryCase{"OtherExtendedKeysAsCodeZero",
                                {"a", Key::right, "b", Key::home, "\r"},
                                std::string("a\0b\0", 4),
                                std::string("a\0b\0", 4)},
                      EntryCase{"ControlCodesKept", {"a\tb\r"}, "a\tb", "a\tb"},
                      EntryCase{
                          "BytesAbove127", {"\xc3\xa9.log\r"}, "\xc3\xa9.log", "\xc3\xa9.log"},
                      EntryCase{"AnswerFieldOfTheLine", {"  x, y\r"}, "x", "  x, y"},
                      EntryCase{"EnterAlone", {"\r"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The text given to start with stands as if typed: Enter takes it, the editing keys change it.
TEST_F(TypedAnswer, StartsWithTheGivenTextAsIfTyped) {
    const struct {
        const char* keys;
        const char* answer;
        const char* shown;
    } cases[] = {
        {"\r", "log.adi", "P: log.adi"},
        {"\x08\x08\x08txt\r", "log.txt", "P: log.txt"},
        {"\x1bother.log\r", "other.log", "P: other.log"},
    };
    for (const auto& c : cases) {
        moveCursor(13, 1);
        typeText(c.keys);
        EXPECT_EQ(readAnswer("P: ", "log.adi"), c.answer) << c.keys;
        EXPECT_EQ(shownRow(13), c.shown) << c.keys;
        EXPECT_EQ(cursorRow(), 14);
    }
}

TEST_F(TypedAnswer, PromptIsWrittenInTheCurrentColourWithNothingAdded) {
    typeText("\r");
    readAnswer("Input log filename: ");
    EXPECT_EQ(rowText(13).substr(0, 21), "Input log filename:  ");
    EXPECT_EQ(cellAt(13, 1).colour, 7);
}

TEST_F(TypedAnswer, KeepsTheFirst255CharactersAndEditsAtTheLimit) {
    typeText(std::string(300, 'k') + "\x08" + "z" + "w\r");
    const std::string answer = readAnswer("");
    EXPECT_EQ(answer, std::string(254, 'k') + "z");
}

TEST_F(TypedAnswer, EraseCrossesBackIntoEarlierRows) {
    moveCursor(13, 70);
    typeText(std::string(15, 'a') + std::string(6, '\x08') + "\r");
    EXPECT_EQ(readAnswer("P: "), std::string(9, 'a'));
    EXPECT_EQ(rowText(13).substr(69), "P: " + std::string(8, 'a'));
    EXPECT_EQ(shownRow(14), "a");
    EXPECT_EQ(cursorRow(), 15);
}

TEST_F(TypedAnswer, TextEndingInColumn80LeavesTheCursorTwoRowsDown) {
    typeText(std::string(77, 'x') + "\r");
    readAnswer("P: ");
    EXPECT_EQ(cursorRow(), 15);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(TypedAnswer, BreakWhileWaitingEndsTheEntryAtOnce) {
    typeText("ab");
    ConsoleTesting::breakWhileWaiting();
    typeText("cd\r"); // typed after the break: never taken
    EXPECT_THROW(readAnswer("P: "), BreakRequest);
    EXPECT_EQ(shownRow(13), "P: ab");
}

TEST_F(TypedAnswer, BlockCursorIsShownWhileWaitingAndRemovedWhenTheWaitEnds) {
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
