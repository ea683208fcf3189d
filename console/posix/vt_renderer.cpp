#include "console/posix/vt_renderer.h"

#include "console/grid_text.h"

#include <algorithm>

namespace {

constexpr int columns = gridColumns;

// PC palette index to ANSI colour number: bits 0 and 2 swapped.
constexpr int ansiColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int foregroundCode(int colour) {
    const int ansi = ansiColour[colour];
    return ansi < 8 ? 30 + ansi : 90 + ansi - 8;
}

int backgroundCode(int colour) {
    const int ansi = ansiColour[colour];
    return ansi < 8 ? 40 + ansi : 100 + ansi - 8;
}

// Resets the attributes, hides the cursor, selects ASCII and clears the terminal.
constexpr const char* clearTerminal = "\x1b[0m\x1b[?25l\x1b(B\x1b[H\x1b[2J";
// Resets the attributes, selects ASCII, shows the cursor.
constexpr std::string_view resetStart = "\x1b[0m\x1b(B\x1b[?25h";
// The cursor to the start of the notice line, which is erased.
constexpr std::string_view overNotice = "\r\x1b[2K";
// A cell shown with its colours swapped, for a solid block among plain lines.
constexpr std::string_view inverse = "\x1b[7m";
constexpr std::string_view noInverse = "\x1b[27m";

std::string cursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

} // namespace

std::string VtRenderer::update(const CellGrid& grid) {
    std::string out;
    noticeShown_ = false;
    keptLines_.clear();
    if (!known_) {
        out = clearTerminal;
        cursor_ = -1;
        foreground_ = background_ = -1;
        lineDrawing_ = false;
    } else if (grid == shown_) {
        return out;
    }
    for (int i = 0; i < static_cast<int>(grid.size()); ++i) {
        if (!known_ || grid[i] != shown_[i]) {
            writeCell(out, i, grid[i]);
        }
    }
    shown_ = grid;
    known_ = true;
    return out;
}

std::string VtRenderer::notice(std::string_view text) {
    known_ = false;
    noticeShown_ = true;
    keptLines_.clear();
    return "\x1b[0m\x1b(B\x1b[H\x1b[2J" + std::string(text);
}

// Nothing follows the cursor's move, so the shell's prompt comes right under the last row
// and nothing scrolls out of view.
std::string VtRenderer::resetSequence() const {
    const std::string out(resetStart);
    if (!keptLines_.empty()) {
        return out + keptLines_;
    }
    if (noticeShown_) {
        return out + std::string(overNotice);
    }
    return out + cursorTo(std::min(GridText::rowsInUse(shown_) + 1, gridRows), 1);
}

void VtRenderer::keepAsLines(const CellGrid& grid) {
    keptLines_ = "\x1b[H\x1b[2J";
    for (int row = 0; row < gridRows; ++row) {
        const std::span<const GridCell> cells = GridText::usedCells(grid, row);
        if (cells.empty()) {
            continue;
        }
        bool lineDrawing = false;
        for (const GridCell& cell : cells) {
            const Cp437::Glyph glyph = glyphOf(cell.code);
            if (glyph.lineDrawing != lineDrawing) {
                keptLines_ += glyph.lineDrawing ? "\x1b(0" : "\x1b(B";
                lineDrawing = glyph.lineDrawing;
            }
            if (glyph.solid) {
                keptLines_.append(inverse).append(glyph.bytes).append(noInverse);
            } else {
                keptLines_ += glyph.bytes;
            }
        }
        keptLines_ += lineDrawing ? "\x1b(B\r\n" : "\r\n";
    }
}

Cp437::Glyph VtRenderer::glyphOf(unsigned char code) const {
    return utf8_ ? Cp437::utf8Glyph(code) : Cp437::fallbackGlyph(code);
}

void VtRenderer::writeCell(std::string& out, int index, const GridCell& cell) {
    if (cursor_ != index) {
        out += cursorTo(index / columns + 1, index % columns + 1);
    }
    const Cp437::Glyph glyph = glyphOf(cell.code);
    if (glyph.lineDrawing != lineDrawing_) {
        out += glyph.lineDrawing ? "\x1b(0" : "\x1b(B";
        lineDrawing_ = glyph.lineDrawing;
    }
    const int foreground = cell.inverted ? 15 - cell.colour : cell.colour;
    const int background = glyph.solid ? foreground : (cell.inverted ? 15 : 0);
    if (foreground != foreground_ || background != background_) {
        out += "\x1b[0;" + std::to_string(foregroundCode(foreground)) + ";" +
               std::to_string(backgroundCode(background)) + "m";
        foreground_ = foreground;
        background_ = background;
    }
    out += glyph.bytes;
    // After the last column the terminal's cursor waits at the edge or wraps, depending on
    // the terminal: its place is not known.
    cursor_ = index % columns == columns - 1 ? -1 : index + 1;
}
