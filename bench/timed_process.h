#pragma once

#include <string>
#include <vector>

// One run of a program, timed from its start to its end.
struct ProcessRun {
    double seconds = 0;
    double peakMebibytes = 0; // its peak resident set
    int exitStatus = -1;      // -1 when it did not start or did not exit normally
};

// Runs the program (searched in PATH) with its standard output sent to outputPath and the C
// locale, and waits for it to end.
ProcessRun runTimed(const std::vector<std::string>& command, const std::string& outputPath);

// Whether a program of that name is in PATH.
bool inPath(const std::string& program);
