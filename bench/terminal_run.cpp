/*
 * Runs a program on a new pseudo-terminal, answers its prompts and measures the job that the last
 * answer starts. The child process takes the slave side as its controlling terminal and becomes
 * the program, while the parent reads and types on the master side. An answer is typed only after
 * its prompt has appeared, and the end is known by the slave side closing.
 */
#include "bench/terminal_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
// Bounds one whole wait, not one read. The job itself is one such wait, so a run that takes longer
// is killed.
constexpr auto stepTimeout = std::chrono::seconds(60);

// Runs in the child and never returns. It leaves by _exit, which skips the exit handlers and stdio
// buffers copied from the parent.
[[noreturn]] void runProgramOn(const std::string& terminal, const std::string& program,
                               const std::string& directory) {
    ::setsid();
    // TIOCSCTTY needs a session leader without a controlling terminal, hence setsid first. After
    // the chdir, a relative program path counts from the new directory.
    const int fd = ::open(terminal.c_str(), O_RDWR);
    if (fd < 0 || ::ioctl(fd, TIOCSCTTY, 0) != 0 || ::chdir(directory.c_str()) != 0) {
        ::_exit(127);
    }
    for (int stream = 0; stream < 3; ++stream) {
        ::dup2(fd, stream);
    }
    ::close(fd);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

// The terminal side: what the program wrote, read as it comes.
class TerminalSide {
  public:
    explicit TerminalSide(int master) : master_(master) {}

    // Reads until the text has appeared or the program has ended; false when it did not come.
    bool waitFor(std::string_view text) {
        const auto deadline = Clock::now() + stepTimeout;
        // Searches all output since the last match, so a prompt split over two reads is still
        // found.
        while (shown_.find(text) == std::string::npos) {
            if (!readSome(deadline)) {
                return false;
            }
        }
        // Drops also what followed the text, so the next wait matches only output read later.
        shown_.clear();
        return true;
    }
    // Reads until the program has closed the terminal; false on a timeout.
    bool waitForEnd() {
        const auto deadline = Clock::now() + stepTimeout;
        while (readSome(deadline)) {
        }
        // readSome fails alike on a timeout and on a closed terminal; only the latter sets this
        // flag.
        return ended_;
    }
    void type(std::string_view keys) const {
        while (!keys.empty()) {
            const ssize_t count = ::write(master_, keys.data(), keys.size());
            if (count <= 0) {
                return;
            }
            keys.remove_prefix(static_cast<std::size_t>(count));
        }
    }
    // Sets the last output to now, so that the silence before the first output counts as a pause.
    void startCounting() {
        counted_ = 0;
        longestPause_ = Clock::duration::zero();
        lastOutput_ = Clock::now();
    }
    std::size_t counted() const { return counted_; }
    double longestPause() const { return std::chrono::duration<double>(longestPause_).count(); }

  private:
    bool readSome(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wanted{master_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char bytes[65536];
        const ssize_t count = ::read(master_, bytes, sizeof bytes);
        if (count <= 0) {
            ended_ = count == 0 || errno == EIO; // every slave side closed
            return false;
        }
        shown_.append(bytes, static_cast<std::size_t>(count));
        counted_ += static_cast<std::size_t>(count);
        const auto now = Clock::now();
        // A pause is measured when output ends it, so the silence between the last output and the
        // program's end is left out.
        longestPause_ = std::max(longestPause_, now - lastOutput_);
        lastOutput_ = now;
        return true;
    }

    int master_;
    std::string shown_;
    std::size_t counted_ = 0;
    Clock::time_point lastOutput_;
    Clock::duration longestPause_{};
    bool ended_ = false;
};

} // namespace

// Needs four answers, in the order of the prompts below. The default result, with exit status -1,
// stands for a failed run.
TerminalRun runOnTerminal(const std::string& program, const std::string& directory,
                          const std::vector<std::string>& answers) {
    TerminalRun run;
    // O_NOCTTY keeps the terminal from becoming the parent's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        return run;
    }
    const std::string terminal = ::ptsname(master);
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        runProgramOn(terminal, program, directory);
    }

    TerminalSide side(master);
    const std::string_view prompts[] = {"Input log filename:", "Input Membership list filename:",
                                        "Output filename:", "Select mode"};
    bool answered = side.waitFor("find all records");
    side.type("#"); // F2: all records
    for (std::size_t i = 0; answered && i < std::size(prompts); ++i) {
        answered = side.waitFor(prompts[i]);
        // Counting starts before the last answer is typed, so that none of the job's output is
        // missed.
        if (i + 1 == std::size(prompts)) {
            side.startCounting();
        }
        side.type(answers[i] + "\r");
    }
    const auto start = Clock::now();
    const bool ended = answered && side.waitForEnd();
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.bytes = side.counted();
    run.longestPause = side.longestPause();
    // Without the kill, waitpid below would block on a program that still waits for input.
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(master);
    // A program ended by a signal keeps the -1.
    if (ended && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    }
    return run;
}
