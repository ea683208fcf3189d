#pragma once

#include <string>
#include <string_view>

#include "console/console_port.h"
#include "console/cp437.h"

// Turns the grid into VT terminal output. It remembers what the terminal shows and writes only
// the cells that differ, moving the terminal's cursor only where a cell does not follow the last
// one written and changing colours and character set only where they change.
class VtRenderer {
  public:
    explicit VtRenderer(bool utf8) : utf8_(utf8) {}

    // The bytes that make the terminal show the grid.
    std::string update(const CellGrid& grid);
    // The bytes that show one line of text in place of the grid; the next update draws every
    // cell.
    std::string notice(std::string_view text);
    // The terminal's contents are unknown (new, resized, or used by another program meanwhile):
    // the next update clears it and draws every cell.
    void forget() { known_ = false; }
    // The bytes that leave what was shown last readable: attributes reset, ASCII, the cursor
    // shown at the start of the row below the grid's last row that shows anything (row 30 at
    // the most), or at the start of the erased notice line, or below the lines kept.
    std::string resetSequence() const;
    // Until the next update or notice, the reset sequence clears the window and writes the grid's
    // rows that hold text as plain lines, each with its line end (for a window too small at the
    // end).
    void keepAsLines(const CellGrid& grid);

  private:
    void writeCell(std::string& out, int index, const GridCell& cell);
    Cp437::Glyph glyphOf(unsigned char code) const;

    bool utf8_;
    bool known_ = false;
    bool noticeShown_ = false;
    std::string keptLines_; // the reset sequence's plain lines; empty: none
    CellGrid shown_{};
    int cursor_ = -1; // index of the cell the terminal's cursor stands on; -1 unknown
    int foreground_ = -1;
    int background_ = -1;
    bool lineDrawing_ = false;
};
