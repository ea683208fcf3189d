#include "pty_child.h"

#include "proc_state.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

PtyChild::PtyChild(int rows, int columns, const std::function<int()>& body) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        _exit(body());
    }
}

PtyChild::~PtyChild() {
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void PtyChild::readAvailable(int timeoutMs) {
    if (master_ < 0) {
        return;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN) != 0) {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
}

bool PtyChild::waitForOutput(const std::string& text, std::chrono::milliseconds timeout,
                             std::size_t from) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        readAvailable(20);
    }
    return true;
}

void PtyChild::type(const std::string& bytes) const {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
}

void PtyChild::resize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyChild::signal(int number) const {
    kill(pid_, number);
}

void PtyChild::hangUp() {
    close(master_);
    master_ = -1;
}

bool PtyChild::echoAndLineEditing() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ICANON) != 0;
}

termios PtyChild::settings() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
}

int PtyChild::exitStatus(std::chrono::milliseconds timeout) {
    const int status = waitStatus(timeout);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PtyChild::waitStatus(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            ended_ = true;
            return -1;
        }
        readAvailable(10); // keeps the child from blocking on a full terminal
    }
    ended_ = true;
    readAvailable(0);
    return status;
}

long PtyChild::cpuTicks() const {
    return ProcState::cpuTicks(pid_);
}
