#include "console/text_screen.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console/console_failure.h"
#include "console/key_input.h"
#include "console_fixture.h"

using namespace TextScreen;
using Screen::charOf;
using Screen::printNumber;
using Screen::printText;
using Screen::setUpScreen;

namespace {

class Grid : public ConsoleTest {};

struct Position {
    int row;
    int column;
    bool wrapPending;
};

void expectCursor(Position expected) {
    EXPECT_EQ(cursorRow(), expected.row);
    EXPECT_EQ(cursorColumn(), expected.column);
    EXPECT_EQ(wrapPending(), expected.wrapPending);
}

TEST_F(Grid, SetUpGivesBlankGridWhiteColourAndHomeCursor) {
    for (int row = 1; row <= rows; ++row) {
        EXPECT_EQ(rowText(row), std::string(columns, ' '));
    }
    EXPECT_EQ(cellAt(30, 80).colour, 0);
    EXPECT_EQ(currentColour(), 15);
    expectCursor({1, 1, false});
}

TEST_F(Grid, SecondSetUpKeepsCellsAndCursorButResetsColour) {
    setColour(12);
    moveCursor(4, 5);
    writeText("abc");
    setUpScreen();
    EXPECT_EQ(shownRow(4), "    abc");
    expectCursor({4, 8, false});
    EXPECT_EQ(currentColour(), 15);
}

TEST_F(Grid, EightyCharactersWrapToNextRowAndEndLineMovesOneMore) {
    moveCursor(5, 1);
    writeText(std::string(80, 'x'));
    expectCursor({6, 1, false});
    endLine();
    expectCursor({7, 1, false});
}

TEST_F(Grid, BottomRightCellOwesTheScrollUntilTheNextCharacter) {
    moveCursor(1, 1);
    writeText("top");
    moveCursor(30, 80);
    writeText("a");
    expectCursor({30, 80, true});
    EXPECT_EQ(shownRow(1), "top");

    writeText("b");
    expectCursor({30, 2, false});
    EXPECT_EQ(cellAt(29, 80).code, 'a');
    EXPECT_EQ(shownRow(30), "b");
    EXPECT_EQ(shownRow(1), "");
}

TEST_F(Grid, MovingTheCursorCancelsTheOwedScroll) {
    moveCursor(1, 1);
    writeText("top");
    moveCursor(30, 80);
    writeText("a");
    moveCursor(30, 80);
    writeText("b");
    EXPECT_EQ(shownRow(1), "top");
    EXPECT_EQ(cellAt(30, 80).code, 'b');
}

TEST_F(Grid, EmptyTextDoesNotSettleTheOwedScroll) {
    moveCursor(30, 80);
    writeText("a");
    writeText("");
    printText("");
    expectCursor({30, 80, true});
}

TEST_F(Grid, TextRunningPastTheBottomScrollsWithinOneText) {
    moveCursor(30, 79);
    writeText("abcd");
    EXPECT_EQ(cellAt(29, 79).code, 'a');
    EXPECT_EQ(cellAt(29, 80).code, 'b');
    EXPECT_EQ(shownRow(30), "cd");
    expectCursor({30, 3, false});
}

TEST_F(Grid, EndLineOnTheBottomRowScrollsTheWholeGrid) {
    setColour(11);
    writeText("title");
    moveCursor(30, 1);
    writeText("last");
    endLine();
    EXPECT_EQ(shownRow(1), "");
    EXPECT_EQ(shownRow(29), "last");
    EXPECT_EQ(shownRow(30), "");
    EXPECT_EQ(cellAt(30, 1).colour, 0);
    expectCursor({30, 1, false});
}

TEST_F(Grid, EndLineAfterOwedWrapScrollsTwice) {
    moveCursor(30, 71);
    writeText(std::string(10, 'z'));
    endLine();
    EXPECT_EQ(shownRow(28), std::string(70, ' ') + std::string(10, 'z'));
    expectCursor({30, 1, false});
}

TEST_F(Grid, ControlCodesAreGlyphsNotMoves) {
    writeText("a\r\nb\t\x08\x07");
    EXPECT_EQ(rowText(1).substr(0, 7), "a\r\nb\t\x08\x07");
    expectCursor({1, 8, false});
}

TEST_F(Grid, WritingReplacesOnlyTheCellsItCovers) {
    setColour(7);
    writeText("0123456789");
    moveCursor(1, 3);
    setColour(14);
    writeText("ab");
    EXPECT_EQ(shownRow(1), "01ab456789");
    EXPECT_EQ(cellAt(1, 2).colour, 7);
    EXPECT_EQ(cellAt(1, 3).colour, 14);
    EXPECT_EQ(cellAt(1, 5).colour, 7);
}

TEST_F(Grid, ClearScreenBlanksAndHomesButKeepsTheColour) {
    setColour(14);
    moveCursor(10, 10);
    writeText("xyz");
    clearScreen();
    EXPECT_EQ(shownRow(10), "");
    expectCursor({1, 1, false});
    writeText("k");
    EXPECT_EQ(cellAt(1, 1).colour, 14);
}

struct PlacementCase {
    const char* name;
    int column;
    std::size_t length;
    Position after; // cursor after the item
    int startRow;   // where the item's first character stands
    int startColumn;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class Placement : public ConsoleTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ItemStartsWhereItFitsOrOnTheNextRow) {
    const PlacementCase& c = GetParam();
    moveCursor(5, c.column);
    printText(std::string(c.length, 'q'));
    EXPECT_EQ(cellAt(c.startRow, c.startColumn).code, 'q');
    if (c.startColumn > 1) {
        EXPECT_EQ(cellAt(c.startRow, c.startColumn - 1).code, ' ');
    }
    expectCursor(c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Placement,
    ::testing::Values(PlacementCase{"DoesNotFitNextRow", 75, 10, {6, 11, false}, 6, 1},
                      PlacementCase{"EndsInColumn80", 71, 10, {6, 1, false}, 5, 71},
                      PlacementCase{"LongerThanARowWraps", 75, 100, {7, 15, false}, 5, 75},
                      PlacementCase{"WholeRowFromColumn1", 1, 80, {6, 1, false}, 5, 1},
                      PlacementCase{"WholeRowFromColumn2", 2, 80, {7, 1, false}, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, ItemAfterOwedWrapIsWrittenWithoutExtraLineEnd) {
    moveCursor(30, 80);
    writeText("a");
    printText("hello");
    EXPECT_EQ(shownRow(30), "hello");
    EXPECT_EQ(cellAt(29, 80).code, 'a');
}

TEST_F(Grid, NumbersArePlacedByTheirFormattedLength) {
    moveCursor(3, 76);
    printNumber(12345678); // " 1.234568E+7 ": 13 cells
    EXPECT_EQ(shownRow(4), " 1.234568E+7");
    printText("Found");
    printNumber(3);
    printText("unique ");
    EXPECT_EQ(shownRow(4), " 1.234568E+7 Found 3 unique");
}

TEST_F(Grid, StepBackCrossesRowsAndOwedWrap) {
    moveCursor(30, 80);
    writeText("a");
    stepBack();
    expectCursor({30, 80, false});
    stepBack();
    expectCursor({30, 79, false});
    moveCursor(7, 1);
    stepBack();
    expectCursor({6, 80, false});
}

TEST_F(Grid, ColourKeepsOnlyTheLowFourBits) {
    setColour(16);
    EXPECT_EQ(currentColour(), 0);
    setColour(27);
    EXPECT_EQ(currentColour(), 11);
    setColour(-1);
    EXPECT_EQ(currentColour(), 15);
}

TEST_F(Grid, MoveCursorOutsideTheGridFailsWithCode5AndKeepsTheCursor) {
    moveCursor(4, 4);
    for (const auto& [row, column] : {std::pair{31, 1}, {1, 81}, {0, 1}, {1, 0}, {-3, 200}}) {
        try {
            moveCursor(row, column);
            ADD_FAILURE() << row << "," << column << " accepted";
        } catch (const ConsoleFailure& failure) {
            EXPECT_EQ(failure.code, 5);
        }
        expectCursor({4, 4, false});
    }
    moveCursor(30, 80);
    expectCursor({30, 80, false});
}

TEST_F(Grid, CharOfGivesOneByteAndRejectsCodesOutsideAByte) {
    EXPECT_EQ(charOf(0), std::string(1, '\0'));
    EXPECT_EQ(charOf(219), "\xDB");
    EXPECT_EQ(charOf(65), "A");
    EXPECT_THROW(charOf(256), ConsoleFailure);
    EXPECT_THROW(charOf(-1), ConsoleFailure);
}

TEST_F(Grid, PrintItemsRunTheBreakCheckFirst) {
    moveCursor(2, 1);
    ConsoleTesting::requestBreak();
    EXPECT_THROW(printText("x"), BreakRequest);
    EXPECT_EQ(shownRow(2), "");
    ConsoleTesting::requestBreak();
    EXPECT_THROW(printNumber(1), BreakRequest);
    EXPECT_EQ(shownRow(2), "");
    printText("y"); // the flag was cleared when acted on
    EXPECT_EQ(shownRow(2), "y");
}

TEST_F(Grid, WriteTextAndEndLineRunNoBreakCheck) {
    ConsoleTesting::requestBreak();
    writeText("x");
    endLine();
    EXPECT_EQ(shownRow(1), "x");
    EXPECT_THROW(KeyInput::checkBreak(), BreakRequest);
}

} // namespace
