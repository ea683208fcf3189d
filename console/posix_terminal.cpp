/*
 * Drives the process's terminal through POSIX calls on standard input and output. open() has to
 * come first: until then read() yields nothing and wait() throws. Both go through ready(), which
 * polls the keyboard together with the wake descriptor of ConsoleSignals, so that a signal also
 * ends a wait. A failed read or write throws nothing and is passed on through
 * ConsoleSignals::loseTerminal().
 */
#include "console/posix_terminal.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/console_failure.h"
#include "console/console_signals.h"
#include "console/terminal_mode.h"

namespace {

constexpr int in = STDIN_FILENO;
constexpr int out = STDOUT_FILENO;

class PosixTerminal : public TerminalPort {
  public:
    void open() override {
        if (!isatty(in) || !isatty(out) || !TerminalMode::save(in, out)) {
            throw ConsoleFailure("standard input and output are not a terminal");
        }
        // The handlers go in before raw mode, so that a signal arriving in raw mode already finds
        // them.
        ConsoleSignals::install();
        TerminalMode::enterRaw();
        open_ = true;
    }

    void resume() override { TerminalMode::enterRaw(); }

    void setFarewell(std::string_view bytes) override { TerminalMode::setFarewell(bytes); }

    void close() override {
        if (open_) {
            TerminalMode::restore();
            open_ = false;
        }
    }

    TerminalSize size() override {
        winsize size{};
        if (ioctl(out, TIOCGWINSZ, &size) != 0) {
            return {};
        }
        return {size.ws_row, size.ws_col};
    }

    bool utf8() override {
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* name = std::getenv(variable);
            // An empty variable counts as unset. The first one with a value decides alone:
            // LC_ALL=C gives false even when LANG names UTF-8.
            if (name != nullptr && *name != '\0') {
                return localeIsUtf8(name);
            }
        }
        return false;
    }

    unsigned char eraseCode() override { return TerminalMode::eraseCode(); }

    void write(std::string_view bytes) override {
        // One call may take only part of the bytes, so the loop goes on with the rest.
        while (!bytes.empty()) {
            const ssize_t n = ::write(out, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ConsoleSignals::loseTerminal();
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    std::string read() override {
        std::string bytes;
        // Polling with no timeout before each read keeps read() from blocking; input longer than
        // the buffer takes several rounds.
        while (ready(0)) {
            char buffer[256];
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            // Zero means end of input, as after a hang-up. Bytes from earlier rounds are still
            // returned.
            if (n <= 0) {
                ConsoleSignals::loseTerminal();
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    void wait(int timeoutMs) override {
        if (!open_) {
            throw ConsoleFailure("the keyboard is read before the screen is set up");
        }
        ready(timeoutMs);
        // Left undrained, the wake descriptor would stay readable and end every later wait at
        // once.
        ConsoleSignals::drainWakeFd();
    }

    void discardInput() override {
        if (open_) {
            tcflush(in, TCIFLUSH);
        }
    }

    std::int64_t now() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

  private:
    // Waits up to timeoutMs for typed bytes or a signal; true when bytes can be read. A
    // terminal that has hung up counts as readable, so that read() finds out.
    bool ready(int timeoutMs) {
        if (!open_) {
            return false;
        }
        pollfd fds[2] = {{in, POLLIN, 0}, {ConsoleSignals::wakeFd(), POLLIN, 0}};
        // A timeout gives 0 and an interrupting signal -1; neither promises input.
        if (poll(fds, 2, timeoutMs) <= 0) {
            return false;
        }
        return (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    bool open_ = false;
};

} // namespace

std::unique_ptr<TerminalPort> makePosixTerminal() {
    return std::make_unique<PosixTerminal>();
}

bool localeIsUtf8(const char* name) {
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr) {
        return false;
    }
    std::string codeset(dot + 1);
    // A modifier is cut off: de_DE.UTF-8@euro leaves UTF-8. Without an @, find gives npos and the
    // whole codeset stays.
    codeset = codeset.substr(0, codeset.find('@'));
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}
