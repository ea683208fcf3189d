#pragma once

#include <string>
#include <vector>

// One argument of the command line in the program's 8-bit text: as the system gives it on Unix;
// in code page 437 on Windows, where an argument holding characters that the code page lacks
// (a dropped file's name) is given by its short name when the disk keeps one.
struct ProgramArgument {
    std::string text;
    // False when the text had to show characters as "?": no short name could stand in for it.
    bool showable = true;
};

// The arguments after the program's own name.
std::vector<ProgramArgument> programArguments(int argc, char** argv);
