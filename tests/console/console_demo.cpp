// Shows what the console can draw and read, for a look in a terminal of 80 x 30: the 16
// colours, the box and bar of the run screen, all 256 glyphs and a line entry.
#include <cstdio>
#include <string>

#include "console/console_failure.h"
#include "console/key_input.h"
#include "console/line_entry.h"
#include "console/screen.h"
#include "console/text_screen.h"

using namespace TextScreen;
using namespace Screen;

namespace {

// Each colour takes five cells, two blocks and a three-character label, so the 16 colours fill the
// 80 columns exactly.
void drawColours() {
    moveCursor(3, 1);
    for (int colour = 0; colour < 16; ++colour) {
        setColour(colour);
        writeText(charOf(219) + charOf(219));
        setColour(7);
        char label[8];
        std::snprintf(label, sizeof label, "%2d ", colour);
        writeText(label);
    }
}

// The box spans columns 10 to 53: two edges around 42 cells, which hold a blank, 40 shaded cells
// and a blank. The yellow part then overwrites columns 12 to 27, 16 of the 40 cells, as a bar at
// 40 percent.
void drawBox() {
    setColour(7);
    moveCursor(5, 10);
    writeText(charOf(218) + std::string(42, static_cast<char>(196)) + charOf(191));
    moveCursor(6, 10);
    writeText(charOf(179) + " " + std::string(40, static_cast<char>(176)) + " " + charOf(179));
    moveCursor(7, 10);
    writeText(charOf(192) + std::string(42, static_cast<char>(196)) + charOf(217));
    setColour(14);
    moveCursor(6, 12);
    writeText(std::string(16, static_cast<char>(219)));
}

// Eight rows of 32 codes make 256. A row takes 5 cells for its label and 64 for the glyphs with
// their blanks, 69 in all, so it stays within 80 columns.
void drawGlyphs() {
    for (int row = 0; row < 8; ++row) {
        moveCursor(9 + row, 1);
        setColour(7);
        char label[8];
        std::snprintf(label, sizeof label, "%3d: ", row * 32);
        writeText(label);
        setColour(15);
        for (int column = 0; column < 32; ++column) {
            writeText(charOf(row * 32 + column) + " ");
        }
    }
}

void runDemo() {
    setUpScreen();
    clearScreen();
    setColour(11);
    printText("Console demo: colours, box and bar, the 256 glyphs, a line entry");
    drawColours();
    drawBox();
    drawGlyphs();
    moveCursor(19, 1);
    setColour(7);
    const std::string answer = LineEntry::readAnswer("Type a name (ESC erases, Enter ends): ");
    setColour(14);
    printText("Answer:");
    for (const char byte : answer) {
        // The cast keeps bytes above 127 positive: where char is signed, byte 130 would otherwise
        // print as -126.
        printNumber(static_cast<unsigned char>(byte));
    }
    endLine();
    printText("Press any key to end.");
    KeyInput::waitUntilKeyReady();
    // Takes the key that ended the wait and discards it.
    KeyInput::pollKey();
}

} // namespace

// Each handler restores the screen before it returns, and the failure message is printed after
// that, so that it appears on the normal terminal.
int main() {
    try {
        runDemo();
        restoreScreen();
        return 0;
    } catch (const BreakRequest&) {
        restoreScreen();
        return 130;
    } catch (const ConsoleFailure& failure) {
        restoreScreen();
        std::printf("console_demo: failure code %d: %s\n", ConsoleFailure::code, failure.what());
        return ConsoleFailure::code;
    }
}
