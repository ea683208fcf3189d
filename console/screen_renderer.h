#pragma once

#include <string>

#include "console/screen_grid.h"

// Turns the grid into terminal output. It remembers what the terminal shows and writes only the
// cells that differ, moving the terminal's cursor only where a cell does not follow the last one
// written and changing colours and character set only where they change.
class ScreenRenderer {
  public:
    explicit ScreenRenderer(bool utf8) : utf8_(utf8) {}

    // The bytes that make the terminal show the grid.
    std::string update(const TextScreen::Grid& grid);
    // The terminal's contents are unknown (new, resized, or used by another program meanwhile):
    // the next update clears it and draws every cell.
    void forget() { known_ = false; }

  private:
    void writeCell(std::string& out, int index, const TextScreen::GridCell& cell);

    bool utf8_;
    bool known_ = false;
    TextScreen::Grid shown_{};
    int cursor_ = -1; // index of the cell the terminal's cursor stands on; -1 unknown
    int foreground_ = -1;
    int background_ = -1;
    bool lineDrawing_ = false;
};
