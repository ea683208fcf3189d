#include "extract/progress_panel.h"

#include <cmath>

#include "console/screen.h"
#include "console/text_screen.h"
#include "frontend/title_block.h"

namespace {

constexpr int boxLeft = 10;
constexpr int boxRight = 53;
constexpr int boxTop = 10;
constexpr int barRow = 11;
constexpr int boxBottom = 12;

constexpr int topLeftCorner = 218;
constexpr int topRightCorner = 191;
constexpr int bottomLeftCorner = 192;
constexpr int bottomRightCorner = 217;
constexpr int horizontalLine = 196;
constexpr int verticalLine = 179;
constexpr int lightShade = 176;
constexpr int fullBlock = 219;

constexpr int barCells = 40;

// One character at one cell, followed by a line end.
void putGlyph(int row, int column, int code) {
    TextScreen::moveCursor(row, column);
    Screen::printText(TextScreen::charOf(code));
    TextScreen::endLine();
}

// A corner, a line from the next column up to the right-hand edge, then the right corner over
// the line's last character.
void drawBoxEdge(int row, int leftCorner, int rightCorner) {
    putGlyph(row, boxLeft, leftCorner);
    for (int i = 1; i <= boxRight - boxLeft; ++i) {
        putGlyph(row, boxLeft + i, horizontalLine);
    }
    putGlyph(row, boxRight, rightCorner);
}

void drawBox() {
    drawBoxEdge(boxTop, topLeftCorner, topRightCorner);
    putGlyph(barRow, boxLeft, verticalLine);
    for (int i = 1; i <= barCells; ++i) {
        putGlyph(barRow, boxLeft + 1 + i, lightShade);
    }
    putGlyph(barRow, boxRight, verticalLine);
    drawBoxEdge(boxBottom, bottomLeftCorner, bottomRightCorner);
}

void drawCaption(std::string_view logName, std::string_view outName) {
    TextScreen::moveCursor(9, 10);
    TextScreen::setColour(7);
    Screen::printText("Extracting from ");
    TextScreen::setColour(11);
    Screen::printText(logName);
    TextScreen::setColour(7);
    Screen::printText(" to ");
    TextScreen::setColour(11);
    Screen::printText(outName);
    TextScreen::endLine();
}

void drawScale() {
    TextScreen::moveCursor(13, 10);
    TextScreen::setColour(7);
    Screen::printText(" 0                   50                  100%");
    TextScreen::endLine();
}

void drawFoundLine(float foundCount, std::string_view uniqueLabel, std::string_view logName) {
    TextScreen::moveCursor(16, 10);
    TextScreen::setColour(7);
    Screen::printText("Found");
    TextScreen::setColour(12);
    Screen::printNumber(foundCount);
    TextScreen::setColour(7);
    Screen::printText(uniqueLabel);
    Screen::printText("matching records in ");
    Screen::printText(logName);
    TextScreen::endLine();
}

} // namespace

void ProgressPanel::drawRunScreen(std::string_view logName, std::string_view outName) {
    TextScreen::clearScreen();
    drawTitleBlock();
    TextScreen::endLine();
    TextScreen::endLine();
    drawCaption(logName, outName);
    drawScale();
    drawBox();
}

void ProgressPanel::showMemberStatus(std::string_view member, float foundCount,
                                     std::string_view uniqueLabel, std::string_view logName) {
    uniqueLabel_ = uniqueLabel;
    logName_ = logName;
    TextScreen::moveCursor(15, 10);
    TextScreen::setColour(7);
    Screen::printText("Processing: ");
    TextScreen::setColour(14);
    // The four spaces wipe the tail of a slightly longer previous member.
    Screen::printText(std::string(member) + "    ");
    TextScreen::endLine();
    drawFoundLine(foundCount, uniqueLabel, logName);
}

void ProgressPanel::updateBar(float processedCount, float sizeEstimate) {
    const int p = progressValue(processedCount, sizeEstimate);
    if (p >= 1 && p <= barCells) {
        paintBarCells(p);
    }
}

void ProgressPanel::showFinalCount(float listLinesRead, float foundCount) {
    TextScreen::moveCursor(15, 10);
    TextScreen::setColour(7);
    Screen::printText("Number of processed membership records ");
    Screen::printNumber(listLinesRead);
    TextScreen::endLine();
    if (listLinesRead >= 1) {
        drawFoundLine(foundCount, uniqueLabel_, logName_);
    }
}

int progressValue(float processedCount, float sizeEstimate) {
    const float quotient = processedCount / sizeEstimate; // rounded to single precision
    // Exact in double: a float times 41 needs at most 30 significant bits.
    const double position = std::floor(static_cast<double>(quotient) * 41.0);
    if (!(position <= barCells)) {
        return barCells + 1; // past the bar, or not a number
    }
    return position < 0 ? 0 : static_cast<int>(position);
}

void paintBarCells(int p) {
    const int start = p > 39 ? 39 : p;
    for (int j = 1; j <= 2; ++j) {
        TextScreen::moveCursor(barRow, start + j + 10);
        TextScreen::setColour(14);
        Screen::printText(TextScreen::charOf(fullBlock));
        TextScreen::endLine();
    }
}
