/*
 * Edits one line in memory and on the grid together, then cuts the answer out of it. readAnswer
 * takes a key at a time, and the cursor is gone again before the key is acted on, so echo and
 * erasure meet an uninverted cell.
 */
#include "console/line_entry.h"

#include <string>

#include "console/key_input.h"
#include "console/text_screen.h"

namespace LineEntry {
namespace {

constexpr std::size_t longestLine = 255;

// Shows the block cursor while it lives, and removes it also when a break ends the wait.
class BlockCursor {
  public:
    BlockCursor() { TextScreen::invertCell(); }
    ~BlockCursor() { TextScreen::invertCell(); }
    BlockCursor(const BlockCursor&) = delete;
    BlockCursor& operator=(const BlockCursor&) = delete;
};

KeyUnit waitForKeyWithCursor() {
    const BlockCursor cursor;
    return KeyInput::waitForKeyOrBreak();
}

void eraseOne(std::string& line) {
    if (line.empty()) {
        return;
    }
    line.pop_back();
    // Writing the space moves the position on again, so a second step back is needed to leave it
    // on the erased cell.
    TextScreen::stepBack();
    TextScreen::writeText(" ");
    TextScreen::stepBack();
}

} // namespace

std::string readAnswer(std::string_view prompt, std::string_view typed) {
    TextScreen::writeText(prompt);
    // The prefilled text obeys the same limit as typed keys, and being part of line it can be
    // erased like them.
    std::string line(typed.substr(0, longestLine));
    TextScreen::writeText(line);
    for (;;) {
        const KeyUnit unit = waitForKeyWithCursor();
        if (unit.code == 8 || (unit.code == 0 && unit.scanCode == ScanCode::left)) {
            eraseOne(line);
        } else if (unit.code == 27) {
            for (std::size_t n = line.size(); n > 0; --n) {
                eraseOne(line);
            }
        } else if (unit.code == 13) {
            break;
        } else if (line.size() < longestLine) {
            line += static_cast<char>(unit.code);
            TextScreen::writeText(std::string_view(&line.back(), 1));
        }
    }
    TextScreen::endLine();
    return answerField(line);
}

std::string answerField(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) {
        return {};
    }
    line.remove_prefix(start);
    if (line.front() == '"') {
        line.remove_prefix(1);
        // Without a closing quote, find gives npos and the rest of the line is taken. A comma
        // inside quotes stays: "a,b" gives a,b while a,b without quotes gives a.
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

} // namespace LineEntry
