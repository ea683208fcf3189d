#pragma once

#include <stdexcept>
#include <string>

// Failure code 5: a screen or keyboard operation was given an invalid argument, or the display
// cannot provide the grid.
class ConsoleFailure : public std::runtime_error {
  public:
    static constexpr int code = 5;
    explicit ConsoleFailure(const std::string& what) : std::runtime_error(what) {}
};

// A break request (Ctrl+C, or a signal asking the program to end) acted on at a check point.
// It is no failure: it deliberately does not derive from std::exception, so that an error route
// catching failures lets it pass.
struct BreakRequest {};
