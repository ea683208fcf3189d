#pragma once

#include <string>

#include <gtest/gtest.h>

#include "console/screen.h"
#include "console/text_screen.h"
#include "console_testing.h"

// The console on a fresh fake, with the screen set up and cleared, as every screen of the
// program finds it.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConsoleTesting::useFakeConsole();
        Screen::setUpScreen();
        TextScreen::clearScreen();
    }
};

// A row's text without trailing blanks.
inline std::string shownRow(int row) {
    std::string text = TextScreen::rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The colour of every cell from column first to last of a row, if they all share one; else -1.
inline int colourOf(int row, int first, int last) {
    const int colour = TextScreen::cellAt(row, first).colour;
    for (int column = first + 1; column <= last; ++column) {
        if (TextScreen::cellAt(row, column).colour != colour) {
            return -1;
        }
    }
    return colour;
}
