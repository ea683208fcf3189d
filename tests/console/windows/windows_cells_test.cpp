#include "console/windows/windows_cells.h"

#include <optional>

#include <gtest/gtest.h>

#include "console/windows/wide_glyphs.h"

namespace {

using WindowsCells::CellRect;
using WindowsCells::ConsoleCell;

TEST(WindowsCells, AreTheGlyphInThePcColourOnBlackAndTheCursorInverted) {
    const struct {
        GridCell cell;
        ConsoleCell console;
    } cases[] = {
        {{'A', 7}, {u'A', 0x07}},       {{'A', 15}, {u'A', 0x0F}},
        {{0, 7}, {u' ', 0x07}},         {{1, 14}, {u'\u263A', 0x0E}},
        {{13, 12}, {u'\u266A', 0x0C}},  {{127, 11}, {u'\u2302', 0x0B}},
        {{130, 11}, {u'\u00E9', 0x0B}}, {{176, 11}, {u'\u2591', 0x0B}},
        {{196, 11}, {u'\u2500', 0x0B}}, {{219, 11}, {u'\u2588', 0x0B}},
        {{255, 7}, {u'\u00A0', 0x07}},  {{'x', 7, true}, {u'x', 0xF8}},
        {{' ', 0, true}, {u' ', 0xFF}}, {{' ', 15, true}, {u' ', 0xF0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsCells::cellOf(c.cell), c.console) << int{c.cell.code};
    }
}

TEST(WideGlyphs, EveryCodeButTheBlankComesBackFromItsGlyph) {
    for (int code = 1; code < 256; ++code) {
        const char16_t glyph = WideGlyphs::glyphOf(static_cast<unsigned char>(code));
        if (code >= 32) {
            EXPECT_EQ(WideGlyphs::codeOf(glyph), code) << code;
        }
        EXPECT_NE(glyph, 0) << code;
    }
    EXPECT_EQ(WideGlyphs::glyphOf(0), u' ');
}

TEST(WindowsCells, ChangedRectHoldsEveryChangedCellAndNoMore) {
    struct Change {
        int row, column;
    };
    const struct {
        const char* name;
        std::vector<Change> changes;
        std::optional<CellRect> rect;
    } cases[] = {
        {"nothing changed", {}, std::nullopt},
        {"one cell", {{5, 10}}, CellRect{5, 10, 5, 10}},
        {"a row", {{3, 0}, {3, 79}}, CellRect{3, 0, 3, 79}},
        {"two far cells", {{8, 3}, {2, 70}}, CellRect{2, 3, 8, 70}},
        {"the corners", {{0, 0}, {29, 79}}, CellRect{0, 0, 29, 79}},
        {"a later row further left", {{4, 40}, {6, 2}}, CellRect{4, 2, 6, 40}},
    };
    for (const auto& c : cases) {
        CellGrid shown{};
        CellGrid next{};
        for (const Change& change : c.changes) {
            next[static_cast<std::size_t>(change.row * gridColumns + change.column)].code = 'x';
        }
        EXPECT_EQ(WindowsCells::changedRect(shown, next), c.rect) << c.name;
    }
}

TEST(WindowsCells, AColourOrTheCursorAloneIsAChange) {
    const CellGrid shown{};
    CellGrid next{};
    next[gridColumns + 1].colour = 11;
    EXPECT_EQ(WindowsCells::changedRect(shown, next), (CellRect{1, 1, 1, 1}));
    next = shown;
    next[0].inverted = true;
    EXPECT_EQ(WindowsCells::changedRect(shown, next), (CellRect{0, 0, 0, 0}));
}

} // namespace
