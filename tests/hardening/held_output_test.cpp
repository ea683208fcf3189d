// Output that the pacing holds back reaches the terminal while the program works on without
// printing, as long as the work gives the console its chance (Screen::heartbeat).
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "console/key_input.h"
#include "console/screen.h"
#include "console/text_screen.h"
#include "pty_child.h"

namespace {

using namespace std::chrono_literals;

// 200 items 1 ms apart, and at once one more on the next row, so that it comes just after any
// write the items made and is held back; then 50 ms of work that prints nothing, then no console
// call at all.
int printThenWork() {
    setenv("LC_ALL", "C.UTF-8", 1);
    Screen::setUpScreen();
    TextScreen::clearScreen();
    Screen::printText("ready");
    KeyInput::waitUntilKeyReady();
    for (int i = 1; i <= 200; ++i) {
        TextScreen::moveCursor(15, 10);
        Screen::printText("item " + std::to_string(i));
        usleep(1000);
    }
    TextScreen::moveCursor(16, 10);
    Screen::printText("done");
    const auto workEnd = std::chrono::steady_clock::now() + 50ms;
    while (std::chrono::steady_clock::now() < workEnd) {
        Screen::heartbeat();
    }
    sleep(3);
    Screen::restoreScreen();
    return 0;
}

TEST(HeldOutput, ReachesTheTerminalWithin50msOfWorkThatPrintsNothing) {
    PtyChild child(30, 80, printThenWork);
    ASSERT_TRUE(child.waitForOutput("ready"));
    child.type("x");
    const std::size_t from = child.output().size();
    EXPECT_TRUE(child.waitForOutput("done", 2s, from)) << "the last item was held back";
}

} // namespace
