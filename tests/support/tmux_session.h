#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/temp_dir.h"

// Runs the program in a pane of a private tmux server, types into it and reads its screen.
// Each session has its own server socket and temporary folder; the destructor ends the program
// if it still runs, kills the server and removes the folder.
//
// Under root the program runs without the capabilities that override file permissions, so that
// read-only files and folders refuse it as they refuse any user.
class TmuxSession {
  public:
    // One character cell as tmux shows it: the character (UTF-8) and its ANSI foreground
    // colour 0 to 15, or -1 for the terminal's default.
    struct Cell {
        std::string text = " ";
        int foreground = -1;
    };
    using Screen = std::vector<std::vector<Cell>>;

    // How the pane starts the program.
    struct Launch {
        // The program to run; empty: callsieve.
        std::string program;
        // Its arguments (none may hold a single quote).
        std::vector<std::string> arguments;
        // Shell commands run in the pane just before the program (ulimit -f 8, say).
        std::string setup;
        // Started from an interactive shell, so that Ctrl+Z stops it and fg continues it.
        bool jobControl = false;
        // False for tests that take the terminal away while the program runs and the pane's
        // shell dies of it: the system then sends the program's process group SIGHUP and
        // SIGCONT, and a SIGCONT that arrives while LeakSanitizer stops the exiting program to
        // scan it cancels the stop, which leaves the sanitizer's tracer waiting for ever and the
        // program spinning. That is the sanitizer's race, not the program's; every other test
        // keeps the leak check.
        bool leakChecks = true;
        // After the program the pane's shell writes the prompt "$ " where the cursor was left,
        // and waits, as a shell does before the next command: the screen can then be read as
        // the user sees it (a dead pane is scrolled by a row for tmux's own message).
        bool prompt = false;
    };

    TmuxSession();
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The folder the program runs in.
    const std::filesystem::path& workDir() const { return workDir_; }
    // Copies the sample logs (text, ADIF, Cabrillo) and membership list into the work folder.
    void copyExamples() const;

    // Starts the program in a window of the given size, with TERM and a UTF-8 locale set.
    void start(int columns = 80, int rows = 30);
    void start(const Launch& launch, int columns = 80, int rows = 30);
    void resize(int columns, int rows) const;

    // tmux key names (F1, Escape, BSpace, Enter, C-c, ...).
    void press(const std::string& key) const;
    // Literal text.
    void type(const std::string& text) const;

    Screen capture() const;
    // Row 1..rows as text without trailing blanks.
    std::vector<std::string> rows() const;
    // The rows that scrolled out of the window at the top (as the program hands the terminal
    // back, say), then the window's rows.
    std::vector<std::string> rowsWithHistory() const;

    // Polls the screen until the predicate holds; false on timeout.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until the given row (1-based) reads exactly text.
    bool waitForRow(int row, const std::string& text) const;
    // Waits until some row, scrolled out or not, contains text.
    bool waitForText(const std::string& text) const;
    // Waits until the program has read every key sent so far and waits for more: the pane's
    // terminal holds no unread input and the program sleeps in its key wait.
    bool waitForInputTaken() const;
    // Waits until the program has ended and the pane's script has finished (or, with a prompt,
    // written it).
    bool waitForEnd() const;
    // Bytes typed into the pane's terminal that nobody has read; -1 when it cannot be asked.
    int unreadInput() const;

    // After the end: the program's exit status and the terminal settings (stty -g) before the
    // program started and after it ended.
    int exitStatus() const;
    std::string sttyBefore() const;
    std::string sttyAfter() const;
    // The harness folder's file that holds the terminal settings before the program started,
    // for commands typed at the shell (job control).
    std::string sttyBeforeFile() const;

    // The program's process, once it has started (0 if it never did).
    pid_t programPid() const;
    // Sends a signal to the program.
    void signalProgram(int signal) const;
    // Waits until the program's process is gone (whatever became of the pane); false on timeout.
    bool waitForProgramGone(std::chrono::milliseconds timeout) const;
    // Processor time the program has used so far, in clock ticks; -1 when it is gone.
    long programCpuTicks() const;

    // Takes the terminal away: the whole tmux server, or just the program's pane.
    void killServer();
    void killPane();

  private:
    std::string tmux(std::vector<std::string> arguments) const;
    std::vector<std::string> textRows(const std::vector<std::string>& captureOptions) const;
    bool ended() const;
    void writeScript(const Launch& launch);
    void endProgram() const;
    void killLeftovers() const;

    TempDir base_; // removed with everything in it after the server is gone
    std::filesystem::path workDir_;
    std::filesystem::path harnessDir_;
    std::string socket_;
    std::string program_; // the program the pane runs
    bool started_ = false;
    bool serverAlive_ = false;
};

// Text of one row, as a UTF-8 string without trailing blanks.
std::string rowText(const std::vector<TmuxSession::Cell>& row);
