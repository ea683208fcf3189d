// Times the extraction engine, run headless, on generated logs and lists, beside its per-member
// reference run, a bare pass that only reads the log and searches it for each member, and
// grep -F -f and rg -F -f; then the whole program with its run screen on a pseudo-terminal.
// Every figure is the median of several runs, each run a process of its own.

#include "bench/log_generator.h"
#include "bench/terminal_run.h"
#include "bench/timed_process.h"
#include "extract/extraction_run.h"
#include "extract/list_ahead.h"
#include "files/line_file.h"
#include "tests/support/per_member_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t megabyte = std::size_t{1000} * 1000;
constexpr std::size_t denseMembers = 20;

// Where a case's list comes from.
enum class Members {
    drawn,        // calls of the log's pool drawn alike, and calls it never holds
    mostFrequent, // the log's most often worked calls (DENSE)
    everyLine,    // a text on every contact line, so that a group's records pass their bound
};

struct BenchCase {
    const char* name;
    std::size_t logBytes;
    Members kind;
    std::size_t members;
    int runs;
    bool perMember; // also time the reference run and the bare pass
    bool terminal;  // also time the whole program with its run screen (TERM)
};

constexpr BenchCase cases[] = {
    {"S", 2 * megabyte, Members::drawn, 200, 5, true, false},
    {"M", 20 * megabyte, Members::drawn, 1000, 3, true, false},
    {"L", 100 * megabyte, Members::drawn, 200, 3, true, true},
    {"BIG", 20 * megabyte, Members::drawn, 100000, 5, false, true},
    {"DENSE", 20 * megabyte, Members::mostFrequent, denseMembers, 5, false, false},
    {"BOUND", 20 * megabyte, Members::everyLine, 6, 3, false, false},
};

// The least a per-member pass must do: read the whole log and search every block for the
// member. Counts the hits so that the search cannot be left out.
std::size_t barePass(const std::string& logPath, const std::string& listPath) {
    std::ifstream in(listPath, std::ios::binary);
    std::vector<std::string> members;
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of('\r') + 1);
        members.emplace_back(memberOf(line));
    }
    constexpr std::align_val_t pageAligned{4096};
    const std::unique_ptr<char[], void (*)(char*)> block(
        static_cast<char*>(::operator new[](LineFile::defaultBlockSize, pageAligned)),
        [](char* bytes) { ::operator delete[](bytes, pageAligned); });
    std::size_t hits = 0;
    for (const std::string& member : members) {
        const int fd = ::open(logPath.c_str(), O_RDONLY);
        if (fd < 0) {
            throw std::runtime_error("cannot open " + logPath);
        }
        for (ssize_t count; (count = ::read(fd, block.get(), LineFile::defaultBlockSize)) > 0;) {
            const char* at = block.get();
            const char* end = at + count;
            while (!member.empty() &&
                   (at = static_cast<const char*>(
                        ::memmem(at, end - at, member.data(), member.size()))) != nullptr) {
                ++hits;
                at += member.size();
            }
        }
        ::close(fd);
    }
    return hits;
}

// The peak resident set of this process in kibibytes, as the kernel counts it for its memory
// (unlike the rusage figure, it does not start from the parent's size at the spawn).
long peakResidentKibibytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The system calls that no run of the job can leave out: the log opened, its first block read
// and closed once per list line and once more, and one writev per line written (those of a
// finished run's output). Returns their time.
double systemCallFloor(const std::string& log, const std::string& list, const std::string& out) {
    const std::size_t opens = linesOf(list).size() + 1;
    const std::vector<std::string> written = linesOf(out);
    const std::string scratch = out + ".floor";
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char block[128];
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < opens; ++i) {
        const int logFd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        if (logFd < 0 || ::read(logFd, block, sizeof block) < 0) {
            throw std::runtime_error("cannot read " + log);
        }
        ::close(logFd);
    }
    for (const std::string& line : written) {
        iovec parts[2] = {{const_cast<char*>(line.data()), line.size() - 1},
                          {const_cast<char*>("\r\n"), 2}};
        if (::writev(fd, parts, 2) < 0) {
            throw std::runtime_error("cannot write " + scratch);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    std::filesystem::remove(scratch);
    return seconds;
}

// The child side: `--run engine|reference|bare|floor LOG LIST OUT`. Prints the lines written,
// the peak resident kibibytes and the seconds of the run itself (engine, reference), the hits
// (bare) or the seconds (floor).
int runOne(const std::string& what, const std::string& log, const std::string& list,
           const std::string& out) {
    if (what == "bare") {
        std::printf("%zu\n", barePass(log, list));
        return 0;
    }
    if (what == "floor") {
        std::printf("%.6f\n", systemCallFloor(log, list, out));
        return 0;
    }
    const ExtractionJob job{log, list, out, "", false};
    RunCount count;
    const auto start = std::chrono::steady_clock::now();
    if (what == "engine") {
        count = runExtraction(job, nullptr);
    } else if (what == "reference") {
        count = PerMember::runExtraction(job, nullptr);
    } else {
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu %ld %.6f\n", static_cast<unsigned long long>(count.linesWritten),
                peakResidentKibibytes(), seconds);
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Several runs of one command, each a process of its own.
class Timing {
  public:
    Timing(std::vector<std::string> command, std::string output)
        : command_(std::move(command)), output_(std::move(output)) {}

    void runOnce() {
        const ProcessRun run = runTimed(command_, output_);
        // grep and rg end with 1 when nothing matched
        failed_ = failed_ || run.exitStatus < 0 || run.exitStatus > 1;
        seconds_.push_back(run.seconds);
        report_ = firstLineOf(output_);
    }
    std::optional<double> time() const {
        if (failed_ || seconds_.empty()) {
            return std::nullopt;
        }
        return median(seconds_);
    }
    // The first line that the last run printed.
    const std::string& report() const { return report_; }

  private:
    std::vector<std::string> command_;
    std::string output_;
    std::vector<double> seconds_;
    std::string report_;
    bool failed_ = false;
};

std::string figure(std::optional<double> value, const char* format) {
    if (!value) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

std::optional<double> ratio(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *b <= 0) {
        return std::nullopt;
    }
    return *a / *b;
}

bool sameBytes(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

class Bench {
  public:
    Bench(std::filesystem::path workDir, std::string self, bool haveRipgrep)
        : dir_(std::move(workDir)), self_(std::move(self)), haveRipgrep_(haveRipgrep) {}

    static void printHeader() {
        std::printf("%-6s %6s %8s %7s %7s | %7s %7s %7s %7s %7s %7s | %6s %6s %6s | %6s\n", "case",
                    "log MB", "lines", "members", "written", "engine", "per-mem", "memmem", "grep",
                    "rg", "floor", "pm/mm", "e/grep", "e/rg", "RSS MiB");
    }

    void runCase(const BenchCase& c) {
        const std::string log = path("log.txt");
        const std::string list = path("list.txt");
        const std::string patterns = path("patterns.txt");
        const GeneratedLog generated = generateLog(log, c.logBytes, 1, denseMembers);
        std::vector<std::string> members;
        if (c.kind == Members::drawn) {
            members = generateList(list, c.members, 2);
        } else {
            members = c.kind == Members::mostFrequent ? generated.mostFrequent
                                                      : std::vector<std::string>(c.members, "QSO:");
            writeList(list, members, 2);
        }
        writePatterns(patterns, members);
        settle();

        Timing engine({self_, "--run", "engine", log, list, path("engine.out")}, path("report"));
        Timing reference({self_, "--run", "reference", log, list, path("reference.out")},
                         path("reference.report"));
        Timing bare({self_, "--run", "bare", log, list, "-"}, "/dev/null");
        Timing grep({"grep", "-F", "-f", patterns, log}, path("grep.out"));
        Timing rg({"rg", "--no-config", "-F", "-f", patterns, log}, path("rg.out"));
        double peakKibibytes = 0;
        std::string written;
        // Taken in turns, so that a busy machine slows all alike.
        for (int run = 0; run < c.runs; ++run) {
            engine.runOnce();
            double peak = 0;
            std::istringstream(engine.report()) >> written >> peak;
            peakKibibytes = std::max(peakKibibytes, peak);
            grep.runOnce();
            if (haveRipgrep_) {
                rg.runOnce();
            }
            if (c.perMember && run < perMemberRuns) {
                reference.runOnce();
                bare.runOnce();
            }
        }
        if (c.perMember && !sameBytes(path("engine.out"), path("reference.out"))) {
            std::printf("%s: THE ENGINE'S OUTPUT DIFFERS FROM THE REFERENCE RUN'S\n", c.name);
        }
        const std::optional<double> floor = systemCallTime(log, list);
        std::printf("%-6s %6.1f %8zu %7zu %7s | %7s %7s %7s %7s %7s %7s | %6s %6s %6s | %6.1f\n",
                    c.name, static_cast<double>(std::filesystem::file_size(log)) / megabyte,
                    generated.lines, members.size(), written.c_str(),
                    seconds(engine.time()).c_str(), seconds(reference.time()).c_str(),
                    seconds(bare.time()).c_str(), seconds(grep.time()).c_str(),
                    seconds(rg.time()).c_str(), seconds(floor).c_str(),
                    times(ratio(reference.time(), bare.time())).c_str(),
                    times(ratio(engine.time(), grep.time())).c_str(),
                    times(ratio(engine.time(), rg.time())).c_str(), peakKibibytes / 1024);
        std::fflush(stdout);
    }

    static void printTerminalHeader() {
        std::printf("\nthe program with its run screen on a pseudo-terminal (80 x 30, UTF-8, F2), "
                    "beside the headless engine\n");
        std::printf("%-6s | %8s %8s %6s | %9s %10s | %9s\n", "case", "headless", "screen", "ratio",
                    "bytes", "per member", "max pause");
    }

    // A case's job once more, by the whole program with its run screen.
    void runTerminalCase(const BenchCase& c, const std::string& program) {
        generateLog(path("log.txt"), c.logBytes, 1, 0);
        generateList(path("list.txt"), c.members, 2);
        settle();
        Timing headless(
            {self_, "--run", "engine", path("log.txt"), path("list.txt"), path("engine.out")},
            path("report"));
        std::vector<double> headlessTimes;
        std::vector<double> screenTimes;
        std::vector<double> bytes;
        double longestPause = 0;
        for (int run = 0; run < terminalRuns; ++run) {
            headless.runOnce();
            std::string found;
            double peak = 0;
            double seconds = 0;
            std::istringstream(headless.report()) >> found >> peak >> seconds;
            headlessTimes.push_back(seconds);
            const TerminalRun screen =
                runOnTerminal(program, dir_.string(), {"log.txt", "list.txt", "screen.out", ""});
            if (screen.exitStatus != 0) {
                std::printf("%-6s | the program did not complete the job on the terminal\n",
                            c.name);
                return;
            }
            screenTimes.push_back(screen.seconds);
            bytes.push_back(static_cast<double>(screen.bytes));
            longestPause = std::max(longestPause, screen.longestPause);
        }
        const double screen = median(screenTimes);
        const double headlessTime = median(headlessTimes);
        std::printf("%-6s | %8.3f %8.3f %6.3f | %9.0f %10.2f | %9.3f%s\n", c.name, headlessTime,
                    screen, screen / headlessTime, median(bytes),
                    median(bytes) / static_cast<double>(c.members), longestPause,
                    sameBytes(path("screen.out"), path("engine.out"))
                        ? ""
                        : "  THE OUTPUT DIFFERS FROM THE HEADLESS RUN'S");
        std::fflush(stdout);
    }

  private:
    static constexpr int perMemberRuns = 3;
    static constexpr int terminalRuns = 5;
    static constexpr int floorRuns = 3;

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // The files just written go to the disk before anything is timed, so that writing them
    // back does not slow the first runs.
    static void settle() { ::sync(); }

    static std::string seconds(std::optional<double> value) { return figure(value, "%.3f"); }
    static std::string times(std::optional<double> value) { return figure(value, "%.2f"); }

    // The time of the system calls that the engine's last run could not do without.
    std::optional<double> systemCallTime(const std::string& log, const std::string& list) {
        Timing floor({self_, "--run", "floor", log, list, path("engine.out")}, path("floor"));
        std::vector<double> times;
        for (int run = 0; run < floorRuns; ++run) {
            floor.runOnce();
            times.push_back(std::stod(floor.report()));
        }
        return median(times);
    }

    static void writePatterns(const std::string& path, const std::vector<std::string>& calls) {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& call : calls) {
            out << call << '\n';
        }
    }

    std::filesystem::path dir_;
    std::string self_;
    bool haveRipgrep_;
};

int runBench(const std::vector<std::string>& wanted, const std::string& self,
             const std::string& program) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "callsieve-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path workDir = pattern;
    const bool haveRipgrep = inPath("rg");
    std::printf("CALLSIEVE engine benchmark, %s build; seconds, median of several runs; each run "
                "a process of its own\n",
                CALLSIEVE_BUILD_TYPE);
    if (!haveRipgrep) {
        std::printf("rg is not installed: its column stays empty\n");
    }
    Bench bench(workDir, self, haveRipgrep);
    bench.printHeader();
    int status = 0;
    try {
        for (const BenchCase& c : cases) {
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), c.name) != wanted.end()) {
                bench.runCase(c);
            }
        }
        std::printf(
            "engine: the grouped run, headless; per-mem: its per-member reference run; memmem: a "
            "bare read + memmem pass\nper member; floor: the system calls that the job needs (a "
            "log open with its first read and close per list\nline and one more, a writev per "
            "line written); pm/mm = per-mem / memmem; e/grep, e/rg = engine / grep -F -f,\nrg -F "
            "-f; RSS: the engine's peak resident set\n");
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), "TERM") != wanted.end()) {
            Bench::printTerminalHeader();
            for (const BenchCase& c : cases) {
                if (c.terminal) {
                    bench.runTerminalCase(c, program);
                }
            }
            std::printf("headless: the engine's run in its process; screen: from the Enter that "
                        "starts the job to the program's\nend; bytes: what the terminal received "
                        "meanwhile, and per member update; max pause: the longest time\nwithout "
                        "output, in seconds\n");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_engine: %s\n", failure.what());
        status = 1;
    }
    std::filesystem::remove_all(workDir);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 5 && arguments[0] == "--run") {
        try {
            return runOne(arguments[1], arguments[2], arguments[3], arguments[4]);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "bench_engine: %s\n", failure.what());
            return 2;
        }
    }
    return runBench(arguments, std::filesystem::canonical("/proc/self/exe").string(),
                    CALLSIEVE_PROGRAM);
}
