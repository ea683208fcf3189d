/*
 * Keeps the one grid, its cursor and its colour in a single static model that the functions here
 * work on. Text goes in at the cursor, which wraps at the row's end and scrolls the grid at the
 * bottom. A text that ends in the bottom right cell leaves its scroll owed, so that a full screen
 * stays whole. The next character or endLine() pays it; moving the cursor, clearing or stepping
 * back drops it.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <string>

#include "console/console_failure.h"

namespace TextScreen {
namespace {

struct Model {
    CellGrid cells{};
    int colour = 15;
    int row = 1;
    int column = 1;
    // True only while the cursor stands on the bottom right cell, already written.
    bool wrapPending = false;
    bool established = false;
};

Model model;

GridCell& cellAtCursor() {
    return model.cells[(model.row - 1) * columns + model.column - 1];
}

void checkPosition(int row, int column) {
    if (row < 1 || row > rows || column < 1 || column > columns) {
        throw ConsoleFailure("cell " + std::to_string(row) + "," + std::to_string(column) +
                             " is outside the 80 x 30 grid");
    }
}

void scrollUp() {
    // The copy runs forward onto earlier cells, so the overlap does no harm. The top row is lost.
    std::copy(model.cells.begin() + columns, model.cells.end(), model.cells.begin());
    std::fill(model.cells.end() - columns, model.cells.end(), GridCell{});
}

// The move to the next row that a character in the bottom right cell left owed.
void settleWrap() {
    if (model.wrapPending) {
        scrollUp();
        model.column = 1;
        model.wrapPending = false;
    }
}

void advance(bool lastOfText) {
    if (model.column < columns) {
        ++model.column;
    } else if (model.row < rows) {
        ++model.row;
        model.column = 1;
    } else if (lastOfText) {
        model.wrapPending = true;
    } else {
        scrollUp();
        model.column = 1;
    }
}

} // namespace

void establish() {
    if (!model.established) {
        model = Model{};
        model.established = true;
    }
    model.colour = 15;
}

void clearScreen() {
    model.cells.fill(GridCell{});
    model.row = 1;
    model.column = 1;
    model.wrapPending = false;
}

void setColour(int colour) {
    model.colour = colour & 15;
}

void moveCursor(int row, int column) {
    checkPosition(row, column);
    model.row = row;
    model.column = column;
    model.wrapPending = false;
}

void writeText(std::string_view text) {
    // From column 75, five characters fill 75 to 79 and leave the cursor on 80; a sixth needs the
    // loop below.
    if (!model.wrapPending && model.column + static_cast<int>(text.size()) <= columns) {
        // The usual case, a text that ends before the row's last cell: no wrap to look for.
        GridCell* cell = &cellAtCursor();
        for (const char c : text) {
            *cell++ = GridCell{static_cast<unsigned char>(c),
                               static_cast<unsigned char>(model.colour), false};
        }
        model.column += static_cast<int>(text.size());
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        settleWrap();
        cellAtCursor() = GridCell{static_cast<unsigned char>(text[i]),
                                  static_cast<unsigned char>(model.colour), false};
        advance(i + 1 == text.size());
    }
}

void placeItem(std::size_t length) {
    // At column 78 a length of 3 ends on 80 and fits, while 4 moves to the next row. Over 80 it
    // stays and wraps. With a wrap owed the item starts a new row anyway, and endLine() would
    // scroll twice.
    const bool fits = model.column + static_cast<int>(length) - 1 <= columns;
    if (!model.wrapPending && !fits && length <= columns) {
        endLine();
    }
}

void endLine() {
    settleWrap();
    if (model.row < rows) {
        ++model.row;
    } else {
        scrollUp();
    }
    model.column = 1;
}

void stepBack() {
    // The cursor never left the last written cell, so dropping the owed wrap is the whole step.
    if (model.wrapPending) {
        model.wrapPending = false;
    } else if (model.column > 1) {
        --model.column;
    } else if (model.row > 1) {
        --model.row;
        model.column = columns;
    }
}

void invertCell() {
    cellAtCursor().inverted = !cellAtCursor().inverted;
}

Cell cellAt(int row, int column) {
    checkPosition(row, column);
    const GridCell& cell = model.cells[(row - 1) * columns + column - 1];
    return Cell{cell.code, cell.colour};
}

std::string rowText(int row) {
    checkPosition(row, 1);
    std::string text(columns, ' ');
    for (int column = 1; column <= columns; ++column) {
        text[column - 1] = static_cast<char>(model.cells[(row - 1) * columns + column - 1].code);
    }
    return text;
}

int cursorRow() {
    return model.row;
}
int cursorColumn() {
    return model.column;
}
bool wrapPending() {
    return model.wrapPending;
}
int currentColour() {
    return model.colour;
}

const CellGrid& grid() {
    return model.cells;
}
void resetModel() {
    model = Model{};
}

} // namespace TextScreen
