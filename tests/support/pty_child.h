#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <sys/types.h>
#include <termios.h>

// Runs a function in a child process whose standard input and output are a new pseudo-terminal,
// and plays the terminal's part: reads what the child writes, types at it, changes its size.
class PtyChild {
  public:
    // The function's result is the child's exit status.
    PtyChild(int rows, int columns, const std::function<int()>& body);
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // Reads output until it contains text at from or later; false on timeout.
    bool waitForOutput(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5),
                       std::size_t from = 0);
    const std::string& output() const { return output_; }

    void type(const std::string& bytes) const;
    void resize(int rows, int columns) const;
    void signal(int number) const;
    // Closes the terminal's side, as a closed terminal window does.
    void hangUp();
    // The terminal settings as the child's side sees them.
    bool echoAndLineEditing() const;
    termios settings() const;

    // Waits for the child to end and returns its exit status; -1 on timeout (the child is
    // then killed) or when it did not exit normally.
    int exitStatus(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same, returning the status as waitpid gives it (an end by a signal included); -1 on
    // timeout.
    int waitStatus(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Processor time the child has used so far, in clock ticks.
    long cpuTicks() const;
    pid_t pid() const { return pid_; }

  private:
    void readAvailable(int timeoutMs);

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string output_;
};
