#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// What the program's screens must show, row by row (row 1 first, trailing blanks dropped). The
// fixed screens stand in files of the expected folder (CALLSIEVE_EXPECTED), which the unit and
// the end-to-end tests both read.
namespace screens {

inline const std::string indent(9, ' '); // items of the menu and the run screen start in column 10

// The 30 rows of an expected screen file, one line a row.
inline std::vector<std::string> expectedScreen(const std::string& name) {
    std::ifstream in(std::filesystem::path(CALLSIEVE_EXPECTED) / name);
    if (!in) {
        throw std::runtime_error("no expected screen " + name);
    }
    std::vector<std::string> rows(30);
    for (std::string& row : rows) {
        std::getline(in, row);
    }
    return rows;
}

inline std::vector<std::string> startScreen() {
    return expectedScreen("start-screen.txt");
}

inline std::vector<std::string> helpScreen() {
    return expectedScreen("help-screen.txt");
}

inline std::vector<std::string> helpSecondPage() {
    return expectedScreen("help-page-2-screen.txt");
}

// Foreground colours as tmux reports them (ANSI numbering).
inline constexpr int lightGrey = 7;  // SGR 37
inline constexpr int lightRed = 9;   // SGR 91
inline constexpr int yellow = 11;    // SGR 93
inline constexpr int lightCyan = 14; // SGR 96

} // namespace screens
