// The console demo in tmux, a real terminal emulator: what a user sees, and Ctrl+Z with the
// shell's job control.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace {

const std::string prompt = "Type a name (ESC erases, Enter ends):";

// The demo, started from an interactive shell so that Ctrl+Z stops it and fg continues it.
TmuxSession::Launch demo() {
    TmuxSession::Launch launch;
    launch.program = CONSOLE_DEMO;
    launch.jobControl = true;
    return launch;
}

std::string boxTop() {
    std::string line = "         \u250C";
    for (int i = 0; i < 42; ++i) {
        line += "\u2500";
    }
    return line + "\u2510";
}

TEST(ConsoleDemoInTmux, ShowsGlyphsColoursAndTakesALine) {
    TmuxSession tmux;
    tmux.start(demo());
    ASSERT_TRUE(tmux.waitForText("Type a name"));
    const std::vector<std::string> rows = tmux.rows();
    ASSERT_GE(rows.size(), 30U);
    EXPECT_EQ(rows[4], boxTop());
    EXPECT_EQ(rows[15].rfind("224: \u03B1 \u00DF \u0393", 0), 0U) << rows[15];
    const std::vector<TmuxSession::Cell> bar = tmux.capture()[5];
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](const TmuxSession::Cell& cell) {
        return cell.text == "\u2588" && cell.foreground == 11; // yellow (SGR 93)
    }));

    tmux.type("ab");
    ASSERT_TRUE(tmux.waitForRow(19, prompt + " ab"));
    tmux.press("Escape");
    ASSERT_TRUE(tmux.waitForRow(19, prompt)) << "ESC did not erase the answer";
    tmux.type("x,y");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Answer: 120"));
    EXPECT_EQ(tmux.rows()[19], "Answer: 120"); // the answer field ends at the comma
    tmux.press("q");
    ASSERT_TRUE(tmux.waitForEnd());
    EXPECT_EQ(tmux.exitStatus(), 0);
}

TEST(ConsoleDemoInTmux, CtrlZGivesTheTerminalBackAndFgRepaints) {
    TmuxSession tmux;
    tmux.start(demo());
    ASSERT_TRUE(tmux.waitForText("Type a name"));
    tmux.type("abc");
    tmux.press("C-z");
    ASSERT_TRUE(tmux.waitForText("Stopped"));
    tmux.type("stty -g | cmp -s - " + tmux.sttyBeforeFile() + " && echo same-settings");
    tmux.press("Enter");
    EXPECT_TRUE(tmux.waitForText("same-settings"));
    tmux.type("clear; fg");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText(prompt + " abc"));
    tmux.type("d");
    tmux.press("Enter");
    EXPECT_TRUE(tmux.waitForText("Answer: 97  98  99  100"));
}

} // namespace
