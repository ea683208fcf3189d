#include "console/posix/terminal_mode.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <termios.h>
#include <unistd.h>

namespace TerminalMode {
namespace {

int in = -1;
int out = -1;
termios saved{};
volatile std::sig_atomic_t raw = 0;

// Two buffers, so that a handler never reads one that is being changed. Room for the grid's
// 30 rows as plain lines.
constexpr std::size_t resetSize = std::size_t{32} * 1024;
char resets[2][resetSize];
std::size_t resetLengths[2] = {0, 0};
volatile std::sig_atomic_t resetIndex = 0;

void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(out, bytes, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace

bool save(int inFd, int outFd) {
    if (tcgetattr(inFd, &saved) != 0) {
        return false;
    }
    in = inFd;
    out = outFd;
    return true;
}

termios rawFrom(const termios& own) {
    termios mode = own;
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    mode.c_lflag |= ISIG;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

bool enterRaw() {
    const termios mode = rawFrom(saved);
    raw = 1;
    return tcsetattr(in, TCSANOW, &mode) == 0;
}

void setResetSequence(std::string_view bytes) {
    const int next = 1 - resetIndex;
    const std::size_t length = std::min(bytes.size(), resetSize);
    std::copy_n(bytes.data(), length, resets[next]);
    resetLengths[next] = length;
    resetIndex = next;
}

void restore() {
    if (!raw) {
        return;
    }
    raw = 0;
    const int index = resetIndex;
    writeAll(resets[index], resetLengths[index]);
    // TCSAFLUSH drops the keys typed and not read, so that none reaches the shell.
    while (tcsetattr(in, TCSAFLUSH, &saved) != 0 && errno == EINTR) {
    }
}

unsigned char eraseCode() {
    return saved.c_cc[VERASE];
}

} // namespace TerminalMode
