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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t megabyte = std::size_t{1000} * 1000;
constexpr std::size_t denseMembers = 20;

struct BenchCase {
    const char* name;
    std::size_t logBytes;
    std::size_t members; // 0: the most frequent calls of the log (DENSE)
    int runs;
    bool perMember; // also time the reference run and the bare pass
};

constexpr BenchCase cases[] = {
    {"S", 2 * megabyte, 200, 5, true},     {"M", 20 * megabyte, 1000, 3, true},
    {"L", 100 * megabyte, 200, 3, true},   {"BIG", 20 * megabyte, 100000, 5, false},
    {"DENSE", 20 * megabyte, 0, 5, false},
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

// The child side: `--run engine|reference|bare LOG LIST OUT`. Prints the lines written (or the
// bare pass's hits).
int runOne(const std::string& what, const std::string& log, const std::string& list,
           const std::string& out) {
    if (what == "bare") {
        std::printf("%zu\n", barePass(log, list));
        return 0;
    }
    const ExtractionJob job{log, list, out, "", false, ""};
    RunCounters counters;
    if (what == "engine") {
        runExtraction(job, counters, nullptr);
    } else if (what == "reference") {
        runExtractionPerMember(job, counters, nullptr);
    } else {
        return 2;
    }
    std::printf("%.0f\n", static_cast<double>(counters.foundCount));
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
        peakMebibytes_ = std::max(peakMebibytes_, run.peakMebibytes);
    }
    std::optional<double> time() const {
        if (failed_ || seconds_.empty()) {
            return std::nullopt;
        }
        return median(seconds_);
    }
    double peakMebibytes() const { return peakMebibytes_; }

  private:
    std::vector<std::string> command_;
    std::string output_;
    std::vector<double> seconds_;
    double peakMebibytes_ = 0;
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

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

class Bench {
  public:
    Bench(std::filesystem::path workDir, std::string self, bool haveRipgrep)
        : dir_(std::move(workDir)), self_(std::move(self)), haveRipgrep_(haveRipgrep) {}

    void printHeader() const {
        std::printf("%-6s %6s %8s %7s %7s | %8s %8s %8s %8s %8s | %6s %6s %6s | %6s %5s %5s\n",
                    "case", "log MB", "lines", "members", "written", "engine", "per-mem", "memmem",
                    "grep", "rg", "pm/mm", "e/grep", "e/rg", "RSS e", "grep", "rg");
    }

    void runCase(const BenchCase& c) {
        const std::string log = path("log.txt");
        const std::string list = path("list.txt");
        const std::string patterns = path("patterns.txt");
        const GeneratedLog generated = generateLog(log, c.logBytes, 1, denseMembers);
        std::vector<std::string> members;
        if (c.members == 0) {
            members = generated.mostFrequent;
            writeList(list, members, 2);
        } else {
            members = generateList(list, c.members, 2);
        }
        writePatterns(patterns, members);

        Timing engine{{self_, "--run", "engine", log, list, path("engine.out")}, path("found")};
        Timing reference{{self_, "--run", "reference", log, list, path("reference.out")},
                         path("reference.found")};
        Timing bare{{self_, "--run", "bare", log, list, "-"}, "/dev/null"};
        Timing grep{{"grep", "-F", "-f", patterns, log}, path("grep.out")};
        Timing rg{{"rg", "--no-config", "-F", "-f", patterns, log}, path("rg.out")};
        // Taken in turns, so that a busy machine slows all alike.
        for (int run = 0; run < c.runs; ++run) {
            engine.runOnce();
            grep.runOnce();
            if (haveRipgrep_) {
                rg.runOnce();
            }
            if (c.perMember && run < perMemberRuns) {
                reference.runOnce();
                bare.runOnce();
            }
        }
        const std::string written = firstLineOf(path("found"));
        if (c.perMember && firstLineOf(path("reference.found")) != written) {
            std::printf("%s: the reference run wrote %s lines, the engine %s\n", c.name,
                        firstLineOf(path("reference.found")).c_str(), written.c_str());
        }
        std::printf("%-6s %6.1f %8zu %7zu %7s | %8s %8s %8s %8s %8s | %6s %6s %6s | %6.1f %5.1f "
                    "%5.1f\n",
                    c.name, static_cast<double>(std::filesystem::file_size(log)) / megabyte,
                    generated.lines, members.size(), written.c_str(),
                    figure(engine.time(), "%.3f").c_str(), figure(reference.time(), "%.3f").c_str(),
                    figure(bare.time(), "%.3f").c_str(), figure(grep.time(), "%.3f").c_str(),
                    figure(rg.time(), "%.3f").c_str(),
                    figure(ratio(reference.time(), bare.time()), "%.2f").c_str(),
                    figure(ratio(engine.time(), grep.time()), "%.2f").c_str(),
                    figure(ratio(engine.time(), rg.time()), "%.2f").c_str(), engine.peakMebibytes(),
                    grep.peakMebibytes(), rg.peakMebibytes());
        std::fflush(stdout);
    }

    // The BIG job once more, by the whole program with its run screen, beside the headless run.
    void runTerminalCase(const std::string& program) {
        const BenchCase& big = cases[3];
        generateLog(path("log.txt"), big.logBytes, 1, 0);
        generateList(path("list.txt"), big.members, 2);
        Timing headless{
            {self_, "--run", "engine", path("log.txt"), path("list.txt"), path("engine.out")},
            "/dev/null"};
        std::vector<double> screenTimes;
        std::vector<double> bytes;
        for (int run = 0; run < terminalRuns; ++run) {
            headless.runOnce();
            const TerminalRun screen =
                runOnTerminal(program, dir_.string(), {"log.txt", "list.txt", "screen.out", ""});
            if (screen.exitStatus != 0) {
                std::printf("the program did not complete the job on the terminal\n");
                return;
            }
            screenTimes.push_back(screen.seconds);
            bytes.push_back(static_cast<double>(screen.bytes));
        }
        const bool sameOutput = std::filesystem::file_size(path("screen.out")) ==
                                std::filesystem::file_size(path("engine.out"));
        const double perMember = median(bytes) / static_cast<double>(big.members);
        std::printf("\nrun screen, %s: the program on a pseudo-terminal (80 x 30, UTF-8), F2, "
                    "%zu members\n",
                    big.name, big.members);
        std::printf("  headless %s s, with run screen %.3f s: ratio %s; terminal received %.0f "
                    "bytes, %.2f per member update%s\n",
                    figure(headless.time(), "%.3f").c_str(), median(screenTimes),
                    figure(ratio(median(screenTimes), headless.time()), "%.3f").c_str(),
                    median(bytes), perMember, sameOutput ? "" : "; OUTPUT DIFFERS");
    }

  private:
    static constexpr int perMemberRuns = 3;
    static constexpr int terminalRuns = 3;

    std::string path(const char* name) const { return (dir_ / name).string(); }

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
        std::printf("engine: grouped run, headless; per-mem: its per-member reference run; "
                    "memmem: a bare read + memmem pass per member;\npm/mm = per-mem / memmem, "
                    "e/grep and e/rg = engine / grep -F -f and rg -F -f; RSS: peak resident "
                    "MiB\n");
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), "TERM") != wanted.end()) {
            bench.runTerminalCase(program);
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
