#pragma once

#include <stdexcept>
#include <string>

// The one failure of every LineFile operation. The text is the file system's reason, kept for
// diagnostics only; the program never shows it.
class LineFileError : public std::runtime_error {
  public:
    explicit LineFileError(const std::string& reason) : std::runtime_error(reason) {}
};
