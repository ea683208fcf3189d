#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One job of the whole program on a pseudo-terminal of 80 x 30 with a UTF-8 locale, chosen with
// F2 and answered as a user types; the terminal takes the output as fast as it comes.
struct TerminalRun {
    double seconds = 0;      // from the Enter that starts the job to the program's end
    std::size_t bytes = 0;   // what the terminal received in that time
    double longestPause = 0; // the longest time in it without output, in seconds
    int exitStatus = -1;     // -1 when the program could not be run to its end
};

// answers: the log, list and output names and the mode, run from `directory`.
TerminalRun runOnTerminal(const std::string& program, const std::string& directory,
                          const std::vector<std::string>& answers);
