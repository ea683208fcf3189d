// The console of a POSIX terminal: standard input and output in raw mode, the grid drawn with VT
// sequences, keys decoded from the bytes the terminal sends.
#include "console/posix/posix_console.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/console_failure.h"
#include "console/posix/key_bytes.h"
#include "console/posix/posix_signals.h"
#include "console/posix/terminal_mode.h"
#include "console/posix/vt_renderer.h"

namespace PosixConsole {
namespace {

constexpr int in = STDIN_FILENO;
constexpr int out = STDOUT_FILENO;

// How long a terminal that reports no size may take to answer the cursor position request.
constexpr int sizeReportWaitMs = 300;
// Saves the cursor, moves it as far right and down as the terminal lets it, asks for its
// position, and puts it back.
constexpr std::string_view sizeRequest = "\x1b"
                                         "7\x1b[999;999H\x1b[6n\x1b"
                                         "8";

bool environmentIsUtf8() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return localeIsUtf8(name);
        }
    }
    return false;
}

std::int64_t monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class Terminal : public ConsolePort {
  public:
    void open() override {
        if (!isatty(in) || !isatty(out) || !TerminalMode::save(in, out)) {
            throw ConsoleFailure("standard input and output are not a terminal");
        }
        PosixSignals::install();
        if (!TerminalMode::enterRaw()) {
            TerminalMode::restore();
            throw ConsoleFailure(std::string("the terminal refuses raw input: ") +
                                 std::strerror(errno));
        }
        renderer_.emplace(environmentIsUtf8());
        updateResetSequence();
        open_ = true;
    }

    void close() override {
        if (open_) {
            TerminalMode::restore();
            open_ = false;
        }
    }

    ConsoleSize size() override {
        winsize size{};
        if (ioctl(out, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            return {size.ws_row, size.ws_col};
        }
        if (!open_) {
            return {};
        }
        if (!reportedSize_) {
            reportedSize_ = askSize();
        }
        return *reportedSize_;
    }

    void present(const CellGrid& grid) override {
        if (open_) {
            // The reset sequence is set before the bytes go out, so that a signal that ends
            // the program right after them leaves the cursor below what they show.
            const std::string bytes = renderer_->update(grid);
            updateResetSequence();
            write(bytes);
        }
    }

    void presentNotice(std::string_view text) override {
        if (open_) {
            const std::string bytes = renderer_->notice(text);
            updateResetSequence();
            write(bytes);
        }
    }

    void leaveAsLines(const CellGrid& grid) override {
        if (open_) {
            renderer_->keepAsLines(grid);
            updateResetSequence();
        }
    }

    std::optional<KeyUnit> pollKey() override {
        fill();
        return bytes_.take(monotonicMs(), TerminalMode::eraseCode());
    }

    void wait(int timeoutMs) override {
        if (!open_) {
            throw ConsoleFailure("the keyboard is read before the screen is set up");
        }
        fill();
        if (bytes_.holdsKey(monotonicMs(), TerminalMode::eraseCode())) {
            return;
        }
        const int settle = bytes_.settleWaitMs(monotonicMs());
        ready(settle < 0 || (timeoutMs >= 0 && timeoutMs < settle) ? timeoutMs : settle);
        PosixSignals::drainWakeFd();
    }

    void discardInput() override {
        bytes_.clear();
        if (open_) {
            tcflush(in, TCIFLUSH);
        }
    }

    // A terminal that has hung up counts as lost; typed keys stay where they are.
    void heartbeat() override {
        pollfd fd{in, 0, 0};
        if (open_ && poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            lost_ = true;
        }
    }

    ConsoleEvents takeEvents() override {
        ConsoleEvents events;
        events.breakKey = PosixSignals::takeBreak();
        events.endRequested = PosixSignals::endRequested() || lost_;
        events.resized = PosixSignals::takeResized();
        events.continued = PosixSignals::takeContinued();
        if (events.continued && open_ && !TerminalMode::enterRaw()) {
            lost_ = events.endRequested = true;
        }
        if ((events.resized || events.continued) && renderer_) {
            renderer_->forget();
            reportedSize_.reset();
        }
        return events;
    }

    std::int64_t now() override { return monotonicMs(); }

  private:
    void updateResetSequence() { TerminalMode::setResetSequence(renderer_->resetSequence()); }

    // Writes all bytes at once; a terminal that has gone away ends the program.
    void write(std::string_view bytes) {
        while (!bytes.empty() && !lost_) {
            const ssize_t n = ::write(out, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                lost_ = true;
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Takes in the bytes typed so far; never waits.
    void fill() {
        while (!lost_ && ready(0)) {
            char buffer[256];
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (n <= 0) {
                lost_ = true;
                return;
            }
            bytes_.add(std::string_view(buffer, static_cast<std::size_t>(n)), monotonicMs());
        }
    }

    // Waits up to timeoutMs for typed bytes or a signal; true when bytes can be read. A
    // terminal that has hung up counts as readable, so that read() finds out.
    bool ready(int timeoutMs) {
        if (!open_) {
            return false;
        }
        pollfd fds[2] = {{in, POLLIN, 0}, {PosixSignals::wakeFd(), POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0) {
            return false;
        }
        return (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    // A terminal whose window reports no size is asked where the cursor stops when sent far
    // right and down; keys typed meanwhile are kept. No answer in time: size 0 x 0.
    ConsoleSize askSize() {
        write(sizeRequest);
        std::string answer;
        const std::int64_t deadline = monotonicMs() + sizeReportWaitMs;
        for (std::int64_t left = sizeReportWaitMs; left > 0 && !lost_;
             left = deadline - monotonicMs()) {
            if (!ready(static_cast<int>(left))) {
                continue;
            }
            char buffer[64];
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n <= 0) {
                continue;
            }
            answer.append(buffer, static_cast<std::size_t>(n));
            if (const std::optional<SizeReport> report = findSizeReport(answer)) {
                answer.erase(report->at, report->length);
                bytes_.add(answer, monotonicMs());
                return report->size;
            }
        }
        bytes_.add(answer, monotonicMs());
        return {};
    }

    std::optional<VtRenderer> renderer_;
    KeyBytes bytes_;
    std::optional<ConsoleSize> reportedSize_;
    bool open_ = false;
    bool lost_ = false;
};

} // namespace

bool localeIsUtf8(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string codeset(name.substr(dot + 1));
    codeset = codeset.substr(0, codeset.find('@'));
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

std::optional<SizeReport> findSizeReport(std::string_view bytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const char* const end = bytes.data() + bytes.size();
        int rows = 0;
        int columns = 0;
        const auto [afterRows, rowsError] = std::from_chars(bytes.data() + at + 2, end, rows);
        if (rowsError != std::errc{} || afterRows == end || *afterRows != ';') {
            continue;
        }
        const auto [afterColumns, columnsError] = std::from_chars(afterRows + 1, end, columns);
        if (columnsError != std::errc{} || afterColumns == end || *afterColumns != 'R') {
            continue;
        }
        const auto length = static_cast<std::size_t>(afterColumns + 1 - (bytes.data() + at));
        return SizeReport{{rows, columns}, at, length};
    }
    return std::nullopt;
}

} // namespace PosixConsole

std::unique_ptr<ConsolePort> makeSystemConsole() {
    return std::make_unique<PosixConsole::Terminal>();
}
