#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A program run to its end in a folder, with standard input from /dev/null and its standard
// output and error read whole.
struct ChildResult {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// command[0] is looked for on the PATH unless it holds a slash.
ChildResult runChild(const std::vector<std::string>& command, const std::filesystem::path& folder);
