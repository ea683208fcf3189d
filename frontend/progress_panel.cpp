#include "frontend/progress_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "console/number_format.h"
#include "console/pc_colours.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "frontend/cause_line.h"
#include "frontend/screen_layout.h"
#include "frontend/title_block.h"

namespace {

// The run screen: the caption, the box around the bar with the scale beneath it, the status
// lines.
constexpr int boxLeft = Layout::itemColumn;
constexpr int boxRight = 53;
constexpr int rosterRow = 7; // and the next, when the roster's line takes two
constexpr int captionRow = 9;
constexpr int boxTop = 10;
constexpr int barRow = 11;
constexpr int boxBottom = 12;
constexpr int scaleRow = 13;
constexpr int processingRow = 15; // and, at the end, the final count
constexpr int foundRow = 16;
constexpr int scanRow = foundRow + 2;
constexpr int firstNoteRow = 17; // the final screen's notes, one a row, then one row empty
constexpr int datesRow = 22;     // when the members' dates cannot be applied

// How long the screen may stand still during a scan before its progress is shown, and again
// between two showings: short beside the longest work between two heartbeats (a spill of kept
// lines), so that together they stay well within half a second.
constexpr std::chrono::milliseconds scanLinePause{100};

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
    Screen::printText(Screen::charOf(code));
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

// The caption's texts around the two names, which share the rest of its row.
constexpr std::string_view captionStart = "Extracting from ";
constexpr std::string_view captionJoin = " to ";
constexpr std::size_t captionNameRoom =
    TextScreen::columns - Layout::itemColumn + 1 - captionStart.size() - captionJoin.size();

// How many cells each name gets: all it needs when both fit; else a name shorter than half the
// room keeps its length and the other takes the rest, or they take half each.
std::pair<std::size_t, std::size_t> captionWidths(std::size_t logLength, std::size_t outLength) {
    if (logLength + outLength <= captionNameRoom) {
        return {logLength, outLength};
    }
    const std::size_t logHalf = captionNameRoom / 2;
    if (logLength <= logHalf) {
        return {logLength, captionNameRoom - logLength};
    }
    if (outLength <= captionNameRoom - logHalf) {
        return {captionNameRoom - outLength, outLength};
    }
    return {logHalf, captionNameRoom - logHalf};
}

void drawCaption(std::string_view logName, std::string_view outName) {
    const auto [logWidth, outWidth] = captionWidths(logName.size(), outName.size());
    TextScreen::moveCursor(captionRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(captionStart);
    TextScreen::setColour(PcColour::lightCyan);
    Screen::printText(shortenedName(logName, logWidth));
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(captionJoin);
    TextScreen::setColour(PcColour::lightCyan);
    Screen::printText(shortenedName(outName, outWidth));
    TextScreen::endLine();
}

void drawScale() {
    TextScreen::moveCursor(scaleRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(" 0                   50                  100%");
    TextScreen::endLine();
}

// The cells from the cursor to the end of its row, which a line may fill and not run over.
std::size_t cellsLeftInRow() {
    return static_cast<std::size_t>(TextScreen::columns + 1) -
           static_cast<std::size_t>(TextScreen::cursorColumn());
}

// A count in the screen's number format, which takes it exactly far past any real count.
void printCount(std::uint64_t count) {
    Screen::printNumber(static_cast<double>(count));
}

} // namespace

std::string FinalCount::labelOf(const ExtractionJob& job) {
    return job.kind == JobKind::unique ? "unique " : "";
}

std::string FinalCount::workedLine(const RunCount& count) {
    return "Members worked: " + std::to_string(count.membersWorked) + " of " +
           std::to_string(count.membersListed());
}

std::vector<std::string> FinalCount::notes(const RunCount& count, JobKind kind) {
    std::vector<std::string> lines;
    if (kind == JobKind::summary) {
        lines.push_back("Members not worked: " +
                        std::to_string(count.membersListed() - count.membersWorked));
    }
    if (const std::string_view reason = nothingFoundLine(count.nothingFound); !reason.empty()) {
        lines.emplace_back(reason);
    }
    if (count.untold > 0) {
        lines.push_back("Left out: " + std::to_string(count.untold) +
                        (kind == JobKind::perBandMode ? " records whose band or mode cannot be told"
                                                      : " records whose band cannot be told"));
    }
    if (count.outsideDates > 0) {
        lines.push_back("Left out: " + std::to_string(count.outsideDates) +
                        " records made outside the members' dates");
    }
    if (count.scratchFailure) {
        lines.push_back(
            "Took longer without a temporary file: " + causeReason(*count.scratchFailure) + ".");
    }
    return lines;
}

std::string_view FinalCount::nothingFoundLine(NothingFound reason) {
    switch (reason) {
    case NothingFound::logNotText:
        return "The log does not look like text: it holds zero bytes.";
    case NothingFound::noCallInList:
        return "No line of the list looks like a callsign.";
    case NothingFound::callsInLowerCase:
        return "Every list call is in lower case, and a plain text log matches exactly.";
    case NothingFound::modeFilterMatchedNone:
        return "The mode filter matched no record of the members found in the log.";
    case NothingFound::noHint:
        break;
    }
    return {};
}

ProgressPanel::ProgressPanel(const ExtractionJob& job)
    : foundLabel_(FinalCount::labelOf(job)), kind_(job.kind) {}

void ProgressPanel::runStarted(std::string_view logName, std::string_view outName) {
    logName_ = logName;
    lastChange_ = Clock::now();
    TextScreen::clearScreen();
    drawTitleBlock();
    TextScreen::endLine();
    TextScreen::endLine();
    drawCaption(logName, outName);
    drawScale();
    drawBox();
}

void ProgressPanel::membersKnown(const RosterReading& roster) {
    const std::string line = rosterLine(roster);
    const auto width = static_cast<std::size_t>(TextScreen::columns) -
                       static_cast<std::size_t>(Layout::itemColumn) + 1;
    std::size_t cut = line.size();
    if (cut > width) {
        const std::size_t semicolon = line.find(';');
        cut = semicolon == std::string::npos ? width : std::min(semicolon + 1, width);
    }
    TextScreen::setColour(PcColour::lightGrey);
    TextScreen::moveCursor(rosterRow, Layout::itemColumn);
    Screen::printText(line.substr(0, cut));
    TextScreen::endLine();
    std::string rest = line.substr(cut);
    if (rest.starts_with(' ')) {
        rest.erase(0, 1);
    }
    if (!rest.empty()) {
        TextScreen::moveCursor(rosterRow + 1, Layout::itemColumn);
        Screen::printText(rest.substr(0, width));
        TextScreen::endLine();
    }
}

void ProgressPanel::memberTaken(std::string_view member, const RunCount& soFar) {
    clearScanLine();
    lastChange_ = Clock::now();
    TextScreen::moveCursor(processingRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText("Processing: ");
    TextScreen::setColour(PcColour::yellow);
    // The four spaces wipe the tail of a slightly longer previous member; a member too long for
    // the row loses its end.
    Screen::printText((std::string(member) + "    ").substr(0, cellsLeftInRow()));
    TextScreen::endLine();
    if (kind_ == JobKind::summary) {
        drawWorkedLine(soFar);
    } else {
        drawFoundLine(soFar.linesWritten);
    }
}

// The bar counts one ahead of the list lines read: the first member stands at 2.
void ProgressPanel::memberCounted(std::uint64_t listLinesRead, float expectedLines) {
    const int p = progressValue(static_cast<float>(listLinesRead + 1), expectedLines);
    if (p >= 1 && p <= barCells) {
        paintBarCells(p);
    }
}

void ProgressPanel::runFinished(const RunCount& count) {
    clearScanLine();
    TextScreen::moveCursor(processingRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(std::string(FinalCount::processed) + " ");
    printCount(count.listLinesRead);
    // Blanks what a long member left of the Processing line.
    Screen::printText(std::string(cellsLeftInRow(), ' '));
    TextScreen::endLine();
    if (kind_ == JobKind::summary) {
        drawWorkedLine(count);
    } else if (count.listLinesRead >= 1) {
        drawFoundLine(count.linesWritten);
    }
    int row = firstNoteRow;
    // A note that holds the system's words is cut at the screen's edge.
    for (const std::string& note : FinalCount::notes(count, kind_)) {
        TextScreen::moveCursor(row++, Layout::itemColumn);
        Screen::printText(note.substr(0, TextScreen::columns - Layout::itemColumn + 1));
        TextScreen::endLine();
    }
}

void ProgressPanel::datesNotApplied() {
    TextScreen::moveCursor(datesRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(FinalCount::datesNotApplied);
    TextScreen::endLine();
}

void ProgressPanel::heartbeat() {
    Screen::heartbeat();
}

void ProgressPanel::scanAdvanced(std::size_t members, std::int64_t bytesRead,
                                 std::int64_t logBytes) {
    const Clock::time_point now = Clock::now();
    if (now - lastChange_ < scanLinePause || logBytes <= 0) {
        return;
    }
    lastChange_ = now;
    const std::string line = scanLine(members, bytesRead, logBytes);
    TextScreen::moveCursor(scanRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(line);
    TextScreen::endLine();
    scanLineLength_ = line.size();
}

void ProgressPanel::clearScanLine() {
    if (scanLineLength_ == 0) {
        return;
    }
    TextScreen::moveCursor(scanRow, Layout::itemColumn);
    Screen::printText(std::string(scanLineLength_, ' '));
    TextScreen::endLine();
    scanLineLength_ = 0;
}

void ProgressPanel::drawFoundLine(std::uint64_t linesWritten) {
    TextScreen::moveCursor(foundRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(FinalCount::found);
    TextScreen::setColour(PcColour::lightRed);
    printCount(linesWritten);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(foundLabel_);
    Screen::printText(FinalCount::matching);
    Screen::printText(shortenedName(logName_, cellsLeftInRow()));
    TextScreen::endLine();
}

void ProgressPanel::drawWorkedLine(const RunCount& count) {
    TextScreen::moveCursor(foundRow, Layout::itemColumn);
    TextScreen::setColour(PcColour::lightGrey);
    Screen::printText(FinalCount::workedLine(count));
    TextScreen::endLine();
}

std::string scanLine(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes) {
    const double percent =
        std::min(100.0, 100.0 * static_cast<double>(bytesRead) / static_cast<double>(logBytes));
    char figure[16];
    std::snprintf(figure, sizeof figure, "%.1f%%", percent);
    std::string line = "Reading the log";
    if (members > 1) {
        line += " for " + std::to_string(members) + " members";
    }
    return line + ": " + figure;
}

std::string rosterLine(const RosterReading& roster) {
    std::string line = "List: " + groupedDigits(roster.members) +
                       (roster.members == 1 ? " member" : " members") + " in columns (";
    for (std::size_t i = 0; i < roster.columns.size(); ++i) {
        line += (i == 0 ? "" : ", ") + std::string(roster.columns[i]);
    }
    line += ")";
    if (roster.passedOver > 0) {
        line += "; " + groupedDigits(roster.passedOver) +
                (roster.passedOver == 1 ? " line passed over" : " lines passed over");
    }
    return line;
}

std::string shortenedName(std::string_view name, std::size_t width) {
    constexpr std::string_view gap = "...";
    if (name.size() <= width || width < gap.size()) {
        return std::string(name.substr(0, width));
    }
    const std::size_t kept = width - gap.size();
    const std::size_t head = kept / 2;
    return std::string(name.substr(0, head))
        .append(gap)
        .append(name.substr(name.size() - (kept - head)));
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
        TextScreen::moveCursor(barRow, start + j + boxLeft);
        TextScreen::setColour(PcColour::yellow);
        Screen::printText(Screen::charOf(fullBlock));
        TextScreen::endLine();
    }
}
