/*
 * Compares the exact bytes the renderer returns for a grid of 30 rows by 80 columns. The renderer
 * remembers the last grid, the current colour and the cursor position between calls, so most tests
 * first call update to set that state, then change a few cells and check that the second call
 * writes just the difference. Calls to forget and notice drop the remembered grid, and the next
 * update repaints in full. The closing sequence depends on what was shown last: a grid, a notice
 * or kept lines.
 */
#include "console/posix/vt_renderer.h"

#include <string>

#include <gtest/gtest.h>

using Grid = CellGrid;

namespace {

// Default colours, hidden cursor, ASCII character set, cursor home, screen erased. The character
// set is selected here because an earlier program may have left line drawing on.
const std::string clear = "\x1b[0m\x1b[?25l\x1b(B\x1b[H\x1b[2J";

// Takes row and column from 1, as the escape sequences do, so an expected cursor move can be read
// off the call: row 6, column 10 is index 5 * 80 + 9 = 409.
GridCell& at(Grid& grid, int row, int column) {
    return grid[(row - 1) * 80 + column - 1];
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(VtRenderer, FirstUpdateClearsAndDrawsEveryCellOnBlack) {
    VtRenderer renderer(true);
    const std::string out = renderer.update(Grid{});
    // A search from the end limited to position 0 matches only at the start, so this is a prefix
    // test.
    ASSERT_EQ(out.rfind(clear, 0), 0U);
    // Blank cells in colour 0 on black: one colour change, one cursor move per row, 2400 spaces.
    EXPECT_EQ(count(out, "\x1b[0;30;40m"), 1U);
    EXPECT_EQ(count(out, ";1H"), 30U);
    EXPECT_EQ(count(out, " "), 2400U);
    // The colour change is 10 bytes long; a cursor move takes 6 bytes in rows 1 to 9 and 7 bytes
    // in rows 10 to 30. The exact total shows that nothing else is written.
    EXPECT_EQ(out.size(), clear.size() + 10 + 2400 + 9 * 6 + 21 * 7);
}

TEST(VtRenderer, UnchangedGridWritesNothing) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    EXPECT_EQ(renderer.update(grid), "");
}

TEST(VtRenderer, ChangedCellsOnlyWithMovesAndColoursWhereNeeded) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    for (int column = 10; column <= 12; ++column) {
        at(grid, 6, column) = {'A', 14, false};
    }
    at(grid, 6, 13) = {'B', 7, false};
    at(grid, 7, 1) = {'C', 7, false};
    // B directly follows the last A, so it needs a colour but no move; C starts a new row in the
    // same colour, so it needs a move but no colour.
    EXPECT_EQ(renderer.update(grid), "\x1b[6;10H\x1b[0;93;40mAAA\x1b[0;37;40mB\x1b[7;1HC");
}

TEST(VtRenderer, CursorPositionIsUnknownAfterTheLastColumn) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    // Colour 0 is still set from the first update, so no colour change is expected. Terminals
    // differ in where the cursor stands after column 80 is written, hence the explicit move to row
    // 4.
    at(grid, 3, 80) = {'x', 0, false};
    at(grid, 4, 1) = {'y', 0, false};
    EXPECT_EQ(renderer.update(grid), "\x1b[3;80Hx\x1b[4;1Hy");
}

TEST(VtRenderer, PaletteIndicesMapToAnsiColours) {
    // The palette has blue as bit 0 and red as bit 2, while ANSI has them the other way round;
    // indices from 8 add 60. So 1 becomes 34, and 14 becomes 33 + 60 = 93.
    const int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int colour = 0; colour < 16; ++colour) {
        VtRenderer renderer(true);
        Grid grid{};
        for (GridCell& cell : grid) {
            // Otherwise colour 0 would already be the current colour after the first update, and
            // its case would see no colour change.
            cell.inverted = true; // no cell in a plain colour yet
        }
        renderer.update(grid);
        at(grid, 1, 1) = {'x', static_cast<unsigned char>(colour), false};
        EXPECT_EQ(renderer.update(grid),
                  "\x1b[1;1H\x1b[0;" + std::to_string(foregrounds[colour]) + ";40mx")
            << colour;
    }
}

TEST(VtRenderer, InvertedCellHasWhiteBackgroundAndComplementColour) {
    VtRenderer renderer(true);
    Grid grid{};
    at(grid, 2, 2) = {'k', 7, false};
    renderer.update(grid);
    at(grid, 2, 2).inverted = true;
    // The complement is taken within 16 colours: 15 - 7 = 8, which is code 90, on bright white,
    // 107.
    EXPECT_EQ(renderer.update(grid), "\x1b[2;2H\x1b[0;90;107mk");
    at(grid, 2, 2).inverted = false;
    EXPECT_EQ(renderer.update(grid), "\x1b[2;2H\x1b[0;37;40mk");
}

TEST(VtRenderer, Utf8GlyphsForTheBox) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    at(grid, 10, 10) = {218, 7, false};
    at(grid, 10, 11) = {196, 7, false};
    at(grid, 10, 12) = {191, 7, false};
    EXPECT_EQ(renderer.update(grid), "\x1b[10;10H\x1b[0;37;40m\u250C\u2500\u2510");
}

TEST(VtRenderer, FallbackSwitchesToLineDrawingOnlyForLines) {
    VtRenderer renderer(false);
    Grid grid{};
    renderer.update(grid);
    at(grid, 11, 10) = {179, 7, false};
    at(grid, 11, 11) = {176, 7, false};
    at(grid, 11, 12) = {'a', 7, false};
    at(grid, 11, 13) = {219, 14, false};
    at(grid, 11, 14) = {130, 7, false};
    // In the line drawing set, x is the vertical line and a is the shaded block, so the set must
    // be left before the real letter a. The full block is a space whose background equals its
    // foreground, and code 130 has no ASCII form and becomes a question mark.
    EXPECT_EQ(renderer.update(grid),
              "\x1b[11;10H\x1b(0\x1b[0;37;40mxa\x1b(Ba\x1b[0;93;103m \x1b[0;37;40m?");
}

TEST(VtRenderer, ForgetRepaintsEverything) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    renderer.forget();
    const std::string out = renderer.update(grid);
    EXPECT_EQ(out.rfind(clear, 0), 0U);
    EXPECT_EQ(count(out, " "), 2400U);
}

const std::string resetSequence = "\x1b[0m\x1b(B\x1b[?25h";

TEST(VtRenderer, NoticeReplacesTheGridWhichIsRepaintedAfterIt) {
    VtRenderer renderer(true);
    Grid grid{};
    renderer.update(grid);
    EXPECT_EQ(renderer.notice("Please enlarge"), "\x1b[0m\x1b(B\x1b[H\x1b[2JPlease enlarge");
    const std::string out = renderer.update(grid);
    EXPECT_EQ(out.rfind(clear, 0), 0U);
    EXPECT_EQ(count(out, " "), 2400U);
}

// The cursor goes to the start of the row below the last one that shows anything: the shell's
// prompt comes right under the last screen, and nothing scrolls out of view.
TEST(VtRenderer, ResetSequencePutsTheCursorBelowTheLastRowThatShowsAnything) {
    const struct {
        const char* name;
        int row; // 0: none
        GridCell cell;
        std::string cursor;
    } cases[] = {
        {"blank grid", 0, {}, "\x1b[1;1H"},
        {"text on row 16", 16, {'x', 7, false}, "\x1b[17;1H"},
        {"the block cursor on a blank", 5, {' ', 7, true}, "\x1b[6;1H"},
        {"code 0 shows as a blank", 8, {0, 7, false}, "\x1b[1;1H"},
        {"code 255 shows as a blank", 8, {255, 7, false}, "\x1b[1;1H"},
        {"text on row 29", 29, {'x', 7, false}, "\x1b[30;1H"},
        {"text on row 30", 30, {'x', 7, false}, "\x1b[30;1H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VtRenderer renderer(true);
        Grid grid{};
        // This blank differs from the default cell in colour only, so it must not count as a row
        // that shows something.
        at(grid, 1, 1) = {' ', 7, false};
        if (c.row > 0) {
            at(grid, c.row, 40) = c.cell;
        }
        renderer.update(grid);
        // The row is capped at 30: text on row 29 and on row 30 both give row 30, as a move
        // further down has no row to go to.
        EXPECT_EQ(renderer.resetSequence(), resetSequence + c.cursor);
    }
}

TEST(VtRenderer, ResetSequenceErasesTheNoticeLineOrWritesTheKeptLines) {
    VtRenderer renderer(true);
    Grid grid{};
    at(grid, 1, 1) = {'a', 11, false};
    at(grid, 1, 2) = {'b', 11, false};
    at(grid, 3, 17) = {218, 14, false};
    at(grid, 3, 18) = {196, 14, false};
    // An inverted blank counts as visible, so row 3 extends to column 20: 16 spaces, two line
    // glyphs, then two spaces. Colour and inversion are not written.
    at(grid, 3, 20) = {' ', 7, true};
    renderer.update(grid);
    renderer.notice("small");
    EXPECT_EQ(renderer.resetSequence(), resetSequence + "\r\x1b[2K");
    // Rows without text are left out; a row ends after its last cell that shows anything.
    renderer.keepAsLines(grid);
    EXPECT_EQ(renderer.resetSequence(),
              resetSequence + "\x1b[H\x1b[2Jab\r\n" + std::string(16, ' ') + "\u250c\u2500  \r\n");
    // Drawing a grid again replaces the kept lines as the last thing shown, so the cursor goes
    // below row 3.
    renderer.update(grid);
    EXPECT_EQ(renderer.resetSequence(), resetSequence + "\x1b[4;1H");
}

TEST(VtRenderer, KeptLinesWithoutUtf8UseTheLineDrawingSetAndInverseBlocks) {
    VtRenderer renderer(false);
    Grid grid{};
    at(grid, 2, 1) = {'A', 7, false};
    at(grid, 2, 2) = {196, 7, false};
    at(grid, 2, 3) = {219, 14, false};
    renderer.keepAsLines(grid);
    // Without colours a plain space would not show the full block, so it is written as a space in
    // inverse video, switched off again right after it.
    EXPECT_EQ(renderer.resetSequence(),
              resetSequence + "\x1b[H\x1b[2JA\x1b(0q\x1b(B\x1b[7m \x1b[27m\r\n");
}

} // namespace
