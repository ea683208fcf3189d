/*
 * Holds the text and colours that the end-to-end tests compare with what the terminal shows. Each
 * function returns a fresh vector of a whole screen, so one equality checks it, blank rows
 * included. The help screen is built from the start screen, so a change to the title lines reaches
 * both. Vectors count from 0 while the tests name rows from 1: row 10 is index 9.
 */
#pragma once

#include <string>
#include <vector>

// What the program's screens must show, row by row (row 1 first, trailing blanks dropped).
namespace screens {

inline const std::string indent(9, ' '); // items of the menu and the run screen start in column 10

inline std::vector<std::string> startScreen() {
    // The rows after the help entry stay empty but must exist, or the vector would not equal a
    // window 30 rows high.
    std::vector<std::string> rows(30);
    rows[0] = "CALLSIEVE v. 1.00";
    rows[1] = "Utility for extracting callsigns by a list from the log";
    rows[2] = "Written by the CALLSIEVE authors - 73 and good DX!";
    rows[5] = indent + "[F1] - find only single record of any Member";
    rows[6] = indent + "[F2] - find all records";
    rows[7] = indent + "[ESC] - quit";
    rows[9] = indent + "[F10] - help";
    return rows;
}

inline std::vector<std::string> helpScreen() {
    std::vector<std::string> rows = startScreen();
    // Three rows keep the title and drop the menu. The 27 strings of text then fill indexes 3 to
    // 29, so the key prompt, the last but one, lands at index 28, which is row 29.
    rows.resize(3);
    const char* text[] = {
        "This utility is developed for award chasers who needs extraction of QSO",
        "records with stations listed in a separate list. This is useful if you need",
        "to list contacts with club members, stations working from a particular area",
        "or stations valid for an award.",
        "",
        "Two input files are necessary:",
        "",
        "- your log file in any format, only limitation is that each QSO must be a",
        "separate line terminated with EOL (ENTER or 0D0A hex). The QSO record may",
        "contain any character including special ASCII ones. WARNING! The program does",
        "not work with binaries. You should export your log file to ASCII format",
        "(delimited with any character including TAB or any number of spaces.",
        "",
        "- a list of callsigns to be selected. Each line may contain the call only (no",
        "membership numbers or other identifiers).",
        "",
        "The output file has the same format as input file and lines are not truncated.",
        "All data and delimiting characters are present.",
        "",
        "There is possible to select contacts worked on particular mode (optional).",
        "Simply enter the mode to be selected, if no mode filter is desired, hit just",
        "ENTER. You should enter the mode in the same format as in the log. There is",
        "no 'built-in' mode so you may enter any mode identifier (CW or A1A, must be",
        "only the same as in your log file).",
        "",
        "                       *** Hit any key to continue ***",
        "",
    };
    rows.insert(rows.end(), std::begin(text), std::end(text));
    return rows;
}

// Foreground colours as tmux reports them (ANSI numbering).
inline constexpr int lightGrey = 7;  // SGR 37
// Bright colours go on from 8, so SGR 90 to 97 become 8 to 15: 91 gives 8 + 1 = 9.
inline constexpr int lightRed = 9;   // SGR 91
inline constexpr int yellow = 11;    // SGR 93
inline constexpr int lightCyan = 14; // SGR 96

} // namespace screens
