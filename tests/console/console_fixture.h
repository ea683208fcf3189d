#pragma once

#include <string>

#include <gtest/gtest.h>

#include "console/console_testing.h"
#include "console/text_screen.h"

// The console on a fresh fake terminal, with the screen set up and cleared.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConsoleTesting::useFakeTerminal();
        TextScreen::setUpScreen();
        TextScreen::clearScreen();
    }
};

// Row text without trailing blanks.
inline std::string trimmedRow(int row) {
    std::string text = TextScreen::rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
