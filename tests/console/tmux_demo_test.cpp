// The console demo in tmux, a real terminal emulator: what a user sees, and Ctrl+Z with the
// shell's job control.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A private tmux server with one 80 x 30 window running a shell.
class Tmux {
  public:
    Tmux()
        : socket_("console-demo-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        tmux("new-session -d -x 80 -y 30 -e LANG=C.UTF-8 -e TERM=tmux-256color "
             "'bash --norc --noprofile -i'");
        // tmux itself would hold a lone ESC for 500 ms and join it to the next key.
        tmux("set-option -s escape-time 0");
    }
    // A demo still running is ended first (Ctrl+C, then a key for a break taken in a key
    // wait): killed by the server's hang-up, a sanitized build can be left spinning, its leak
    // check stopped for good by the hang-up's SIGCONT.
    ~Tmux() {
        press("C-c");
        press("q");
        for (int i = 0; i < 100 && tmux("display -p '#{pane_current_command}'") != "bash\n"; ++i) {
            std::this_thread::sleep_for(20ms);
        }
        tmux("kill-server");
    }

    std::string tmux(const std::string& arguments) const {
        return run("tmux -L " + socket_ + " " + arguments + " 2>&1");
    }
    void type(const std::string& text) const { tmux("send-keys -l " + quoted(text)); }
    void press(const std::string& key) const { tmux("send-keys " + key); }
    std::vector<std::string> rows(bool colours = false) const {
        std::vector<std::string> rows;
        std::string text = tmux(std::string("capture-pane -p") + (colours ? " -e" : ""));
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            rows.push_back(text.substr(start, end - start));
        }
        return rows;
    }
    // Waits until some row satisfies shows; false after 5 s.
    bool waitForRow(const std::function<bool(const std::string&)>& shows) const {
        for (int i = 0; i < 100; ++i) {
            for (const std::string& row : rows()) {
                if (shows(row)) {
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    bool waitForText(const std::string& text) const {
        return waitForRow(
            [&](const std::string& row) { return row.find(text) != std::string::npos; });
    }

  private:
    std::string socket_;
};

const std::string demo = CONSOLE_DEMO;

TEST(ConsoleDemoInTmux, ShowsGlyphsColoursAndTakesALine) {
    const Tmux tmux;
    tmux.type("clear; " + demo + "; echo exit=$?");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Type a name"));
    const std::vector<std::string> rows = tmux.rows();
    ASSERT_GE(rows.size(), 30U);
    EXPECT_EQ(
        rows[4], "         \u250C" + [] {
            std::string line;
            for (int i = 0; i < 42; ++i) {
                line += "\u2500";
            }
            return line;
        }() + "\u2510");
    EXPECT_EQ(rows[15].rfind("224: \u03B1 \u00DF \u0393", 0), 0U) << rows[15];
    EXPECT_NE(tmux.rows(true)[5].find("\x1b[93m\u2588"), std::string::npos); // yellow bar

    const std::string prompt = "Type a name (ESC erases, Enter ends):";
    tmux.type("ab");
    ASSERT_TRUE(tmux.waitForText(prompt + " ab"));
    tmux.press("Escape");
    // The lone ESC has been taken once the line is empty again.
    ASSERT_TRUE(tmux.waitForRow([&](const std::string& row) { return row == prompt; }));
    tmux.type("x,y");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Answer: 120"));
    EXPECT_EQ(tmux.rows()[19], "Answer: 120"); // the answer field ends at the comma
    tmux.press("q");
    EXPECT_TRUE(tmux.waitForText("exit=0"));
}

TEST(ConsoleDemoInTmux, CtrlZGivesTheTerminalBackAndFgRepaints) {
    const Tmux tmux;
    tmux.type("stty -g > before; clear; " + demo);
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Type a name"));
    tmux.type("abc");
    tmux.press("C-z");
    ASSERT_TRUE(tmux.waitForText("Stopped"));
    tmux.type("stty -g | cmp -s - before && echo same-settings");
    tmux.press("Enter");
    EXPECT_TRUE(tmux.waitForText("same-settings"));
    tmux.type("clear; fg");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.waitForText("Type a name (ESC erases, Enter ends): abc"));
    tmux.type("d");
    tmux.press("Enter");
    EXPECT_TRUE(tmux.waitForText("Answer: 97  98  99  100"));
}

} // namespace
