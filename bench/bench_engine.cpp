// Times the extraction engine, run headless, on generated logs and lists, beside grep -F -f and
// rg -F -f (each writing to a real file), a bare 64 KiB read loop over the log, and the system
// calls that the job cannot do without; then the whole program with its run screen on a
// pseudo-terminal. Every figure is the median of several runs, each run a process of its own.

#include "bench/log_generator.h"
#include "bench/terminal_run.h"
#include "bench/timed_engine_run.h"
#include "bench/timed_process.h"
#include "files/line_file.h"
#include "logs/member_list.h"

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
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t megabyte = std::size_t{1000} * 1000;
constexpr std::size_t denseMembers = 20;

// Where a case's log and list come from.
enum class Members {
    drawn,        // calls drawn as for a club's list, most of them never worked
    mostFrequent, // the log's most often worked calls (DENSE, 30k-77M, 100k-259M, 100k-2G)
    everyLine,    // a text on every contact line, so that a group's records pass their bound
    nested,       // A, AA, ... 800 A's, against a log of A's (ADVERSE)
    sharedStart,  // 190 A's and a number, against a log of A's (ADVERSE)
    cyclic,       // every rotation of a cycle of letters, up to 120 bytes, against the cycle
};

// Which other tools a case times beside the engine.
enum class Tools { none, ripgrep, both };

struct BenchCase {
    const char* name;
    std::size_t logBytes;
    Members kind;
    std::size_t members;
    int runs;
    bool checked; // the engine's output compared with the per-member reference run's
    Tools tools;
    bool terminal; // also time the whole program with its run screen (TERM)
    // An exported log (ADIF, Cabrillo) of contacts drawn as the log of text lines draws them,
    // timed beside the engine on the same contacts written as a log of text lines.
    std::optional<ExportLayout> exported = std::nullopt;
    // Also timed where no scratch file can be made, so that groups give up members.
    bool withoutScratch = false;
    // The bytes that the engine's peak resident set must stay under, when the case shows a
    // bound on memory.
    std::size_t residentBound = 0;
};

constexpr std::size_t nestedMembers = 800;
constexpr std::size_t sharedStartMembers = 32768;

constexpr std::size_t cyclicMembers = 840;

// The cases that the award jobs are timed on beside F2 (AWARDS): 200 MB of ADIF, 1,000 and
// 100,000 members.
constexpr std::string_view awardCases[] = {"ADIF2-1k", "ADIF2-100k"};

// The jobs of the award table, by their menu keys, F2 first: the others are held to it.
constexpr std::pair<std::string_view, JobKind> awardJobs[] = {{"F2", JobKind::allRecords},
                                                              {"F3", JobKind::perBand},
                                                              {"F4", JobKind::perBandMode},
                                                              {"F5", JobKind::summary}};

// The cases that the program runs from the command line too (CLI): a short job, where the
// program's own start counts most, and longer ones.
constexpr std::string_view commandLineCases[] = {"1", "1k", "100k", "1k-200M"};

constexpr BenchCase cases[] = {
    {"1", 20 * megabyte, Members::drawn, 1, 11, true, Tools::both, false},
    {"10", 20 * megabyte, Members::drawn, 10, 11, true, Tools::both, false},
    {"100", 20 * megabyte, Members::drawn, 100, 5, true, Tools::both, false},
    {"1k", 20 * megabyte, Members::drawn, 1000, 5, true, Tools::both, false},
    {"10k", 20 * megabyte, Members::drawn, 10000, 5, false, Tools::both, false},
    {"100k", 20 * megabyte, Members::drawn, 100000, 5, false, Tools::both, true},
    {"1M", 20 * megabyte, Members::drawn, 1000000, 3, false, Tools::ripgrep, false},
    {"1-200M", 200 * megabyte, Members::drawn, 1, 5, false, Tools::ripgrep, false},
    {"10-200M", 200 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false},
    {"1k-200M", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::both, true},
    {"100k-200M", 200 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false},
    {"1M-200M", 200 * megabyte, Members::drawn, 1000000, 3, false, Tools::ripgrep, false},
    {"1-1G", 1000 * megabyte, Members::drawn, 1, 5, false, Tools::ripgrep, false},
    {"10-1G", 1000 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false},
    {"1k-1G", 1000 * megabyte, Members::drawn, 1000, 3, false, Tools::both, false},
    {"100k-1G", 1000 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false},
    {"DENSE", 20 * megabyte, Members::mostFrequent, denseMembers, 5, false, Tools::both, false},
    {"BOUND", 20 * megabyte, Members::everyLine, 6, 3, false, Tools::both, false},
    {"NEST", 20 * megabyte, Members::nested, nestedMembers, 3, false, Tools::ripgrep, false},
    {"NESTx2", 40 * megabyte, Members::nested, nestedMembers, 3, false, Tools::ripgrep, false},
    {"SHARE", 20 * megabyte, Members::sharedStart, sharedStartMembers, 3, false, Tools::ripgrep,
     false},
    {"SHAREx2", 40 * megabyte, Members::sharedStart, sharedStartMembers, 3, false, Tools::ripgrep,
     false},
    {"CYCLE", 20 * megabyte, Members::cyclic, cyclicMembers, 3, false, Tools::ripgrep, false},
    {"CYCLEx2", 40 * megabyte, Members::cyclic, cyclicMembers, 3, false, Tools::ripgrep, false},
    {"1M-1G", 1000 * megabyte, Members::drawn, 1000000, 3, false, Tools::ripgrep, false},
    {"ADIFR-1", 200 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::adifRecordLines},
    {"ADIF2-1", 200 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::adifTwoLines},
    {"ADIF1-1", 200 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::adifFieldLines},
    {"CBR-1", 200 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
    {"ADIFR-10", 20 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false,
     ExportLayout::adifRecordLines},
    {"ADIF2-10", 20 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false,
     ExportLayout::adifTwoLines},
    {"ADIF1-10", 20 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false,
     ExportLayout::adifFieldLines},
    {"CBR-10", 20 * megabyte, Members::drawn, 10, 5, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
    {"ADIF2-1-1G", 1000 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::adifTwoLines},
    {"CBR-1-1G", 1000 * megabyte, Members::drawn, 1, 3, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
    {"ADIFR-1k", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::ripgrep, false,
     ExportLayout::adifRecordLines},
    {"ADIF2-1k", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::ripgrep, false,
     ExportLayout::adifTwoLines},
    {"ADIF2-100k", 200 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false,
     ExportLayout::adifTwoLines},
    {"ADIF1-1k", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::ripgrep, false,
     ExportLayout::adifFieldLines},
    {"ADIF1-100k", 200 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false,
     ExportLayout::adifFieldLines},
    {"CBR-1k", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
    {"CBR-100k", 200 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
    {"30k-77M", 77 * megabyte, Members::mostFrequent, 30000, 3, false, Tools::none, false,
     std::nullopt, true},
    {"100k-259M", 259 * megabyte, Members::mostFrequent, 100000, 3, false, Tools::none, false,
     std::nullopt, true},
    {"100k-2G", 2000 * megabyte, Members::mostFrequent, 100000, 1, false, Tools::none, false},
    {"CBR-EMPTY", 200 * megabyte, Members::drawn, 1000, 3, false, Tools::none, false,
     ExportLayout::cabrilloEmptyTrailer, false, 100 * megabyte},
    {"CBR-100k-20M", 20 * megabyte, Members::drawn, 100000, 3, false, Tools::ripgrep, false,
     ExportLayout::cabrillo},
};

// The letters that the ADVERSE logs repeat: A alone, or a cycle of seven.
std::string_view adverseLetters(Members kind) {
    return kind == Members::cyclic ? "ABCDEFG" : "A";
}

// A log of lines of 1,000 letters repeating the kind's letters: longer than every ADVERSE
// member, so that each line holds all that can occur in it.
void writeLetterLog(const std::string& path, std::size_t bytes, Members kind) {
    std::ofstream out(path, std::ios::binary);
    const std::string_view letters = adverseLetters(kind);
    std::string line;
    for (std::size_t i = 0; i < 1000; ++i) {
        line += letters[i % letters.size()];
    }
    line += "\r\n";
    for (std::size_t written = 0; written < bytes; written += line.size()) {
        out << line;
    }
}

// nested: A, AA, ...; sharedStart: 190 A's and a number; cyclic: every start in the cycle of
// seven letters, each in lengths 1 to count / 7.
std::vector<std::string> adverseMembers(Members kind, std::size_t count) {
    std::vector<std::string> members;
    if (kind == Members::cyclic) {
        const std::string_view letters = adverseLetters(kind);
        for (std::size_t start = 0; start < letters.size(); ++start) {
            std::string member;
            for (std::size_t length = 1; length <= count / letters.size(); ++length) {
                member += letters[(start + length - 1) % letters.size()];
                members.push_back(member);
            }
        }
        return members;
    }
    for (std::size_t i = 1; i <= count; ++i) {
        members.push_back(kind == Members::nested ? std::string(i, 'A')
                                                  : std::string(190, 'A') + std::to_string(i));
    }
    return members;
}

// The least any pass must do: read the whole log, 64 KiB at a time, into a page-aligned block.
std::size_t readLoop(const std::string& logPath) {
    constexpr std::align_val_t pageAligned{4096};
    const std::unique_ptr<char[], void (*)(char*)> block(
        static_cast<char*>(::operator new[](LineFile::defaultBlockSize, pageAligned)),
        [](char* bytes) { ::operator delete[](bytes, pageAligned); });
    const int fd = ::open(logPath.c_str(), O_RDONLY);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + logPath);
    }
    std::size_t bytes = 0;
    for (ssize_t count; (count = ::read(fd, block.get(), LineFile::defaultBlockSize)) > 0;) {
        bytes += static_cast<std::size_t>(count);
    }
    ::close(fd);
    return bytes;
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

// One open of the log as the program must make it for a member: with O_NONBLOCK, its type
// and identity asked of the descriptor (one fstat), and closed. The program cannot leave the
// check out: the name may lead to a FIFO or a terminal, or to the output, at any of its opens,
// and such a file must be refused, not waited for or read. The log's bytes are read by the
// scans, whose least cost is the read loop's. `checked` false leaves out the fstat, for the
// figure of the bare opens.
void openLogOnce(const std::string& log, bool checked) {
    const int fd =
        ::open(log.c_str(), O_RDONLY | O_CLOEXEC | (checked ? O_NONBLOCK | O_NOCTTY : 0));
    struct stat status {};
    if (fd < 0 || (checked && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)))) {
        throw std::runtime_error("cannot open " + log);
    }
    ::close(fd);
}

// The time of the system calls that no run of the job can leave out: the log opened as above
// once per list line and once more, and one writev per line written (those of a finished run's
// output).
double systemCallFloor(const std::string& log, const std::string& list, const std::string& out,
                       bool checked) {
    const std::size_t opens = linesOf(list).size() + 1;
    const std::vector<std::string> written = linesOf(out);
    const std::string scratch = out + ".floor";
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < opens; ++i) {
        openLogOnce(log, checked);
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

// The child side: `--run engine|lines|reference|no-scratch|read|floor LOG LIST OUT`. Prints the
// lines written,
// the peak resident kibibytes and the seconds of the run itself (engine, reference), the bytes
// read and the seconds of the reads (read) or the seconds (floor).
int runOne(const std::string& what, const std::string& log, const std::string& list,
           const std::string& out) {
    if (what == "read") {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t bytes = readLoop(log);
        std::printf(
            "%zu %.6f\n", bytes,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    }
    if (what == "roster-read") {
        // The list read as the run reads it at its open: its layout told, a roster's rows made
        // members, then every member taken.
        const auto start = std::chrono::steady_clock::now();
        LineFile file(LineFile::defaultBlockSize, FileRole::list);
        file.openForReading(list);
        MemberList members(file, false);
        std::size_t count = 0;
        while (!members.atEnd()) {
            count += members.next().calls.empty() ? 0 : 1;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%zu %ld %.6f\n", count, peakResidentKibibytes(), seconds);
        return 0;
    }
    if (what == "floor") {
        std::printf("%.6f %.6f\n", systemCallFloor(log, list, out, true),
                    systemCallFloor(log, list, out, false));
        return 0;
    }
    ExtractionJob job{log, list, out, ""};
    for (const auto& [key, kind] : awardJobs) {
        if (what == key) {
            job.kind = kind;
        }
    }
    // No scratch file can be made: TMPDIR names a missing folder, and the output is named
    // through /proc/self/fd, a folder that takes no new file.
    const bool withoutScratch = what == "no-scratch";
    const int outFd = withoutScratch ? ::open(out.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (withoutScratch) {
        ::setenv("TMPDIR", (out + ".missing-folder").c_str(), 1);
        job.outName = "/proc/self/fd/" + std::to_string(outFd);
    }
    const bool award = what.size() == 2 && what[0] == 'F';
    const std::optional<TimedEngineRun> run =
        runEngineTimed(withoutScratch || award ? "engine" : what, job);
    if (!run) {
        return 2;
    }
    std::printf("%llu %ld %.6f\n", static_cast<unsigned long long>(run->count.linesWritten),
                peakResidentKibibytes(), run->seconds);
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
    // The seconds of each run, in their order.
    const std::vector<double>& times() const { return seconds_; }

  private:
    std::vector<std::string> command_;
    std::string output_;
    std::vector<double> seconds_;
    std::string report_;
    bool failed_ = false;
};

// What an engine child printed of its run.
struct EngineReport {
    std::string written; // lines written
    double peakKibibytes = 0;
    double seconds = 0; // of the run inside its process
};

EngineReport engineReportOf(const Timing& engine) {
    EngineReport report;
    std::istringstream(engine.report()) >> report.written >> report.peakKibibytes >> report.seconds;
    return report;
}

// A child run of the Windows bench under wine.
std::vector<std::string> onWine(const std::string& windowsBench,
                                std::vector<std::string> arguments) {
    const std::string wine[] = {"wine", windowsBench, "--run"};
    arguments.insert(arguments.begin(), std::begin(wine), std::end(wine));
    return arguments;
}

// The seconds of the reads that a read child printed.
double readSecondsOf(const Timing& read) {
    std::size_t bytes = 0;
    double seconds = 0;
    std::istringstream(read.report()) >> bytes >> seconds;
    return seconds;
}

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
        std::printf("%-7s %6s %7s %8s | %12s %7s | %12s %12s %12s %7s %7s | %6s %6s %6s | %6s\n",
                    "case", "log MB", "members", "written", "engine GB/s", "in-proc", "grep GB/s",
                    "rg GB/s", "read GB/s", "floor", "bare", "e/grep", "e/rg", "e/flr", "RSS MiB");
    }

    // Returns the engine's median time.
    std::optional<double> runCase(const BenchCase& c) {
        const std::string log = path("log.txt");
        const std::string list = path("list.txt");
        const std::string patterns = path("patterns.txt");
        const std::vector<std::string> members = makeInputs(c, log, list);
        writePatterns(patterns, members);
        settle();

        Timing engine({self_, "--run", "engine", log, list, path("engine.out")}, path("report"));
        Timing read({self_, "--run", "read", log, list, "-"}, "/dev/null");
        Timing grep({"grep", "-F", "-f", patterns, log}, path("grep.out"));
        Timing rg({"rg", "--no-config", "-F", "-f", patterns, log}, path("rg.out"));
        Timing noScratch({self_, "--run", "no-scratch", log, list, path("no-scratch.out")},
                         path("no-scratch.report"));
        double noScratchKibibytes = 0;
        Timing plain({self_, "--run", "engine", path("plain.txt"), list, path("plain.out")},
                     path("plain.report"));
        std::vector<double> plainInProcess;
        std::string plainWritten;
        double peakKibibytes = 0;
        double enginePeakKibibytes = 0;
        std::vector<double> inProcess;
        std::string written;
        // Taken in turns, so that a busy machine slows all alike.
        for (int run = 0; run < c.runs; ++run) {
            engine.runOnce();
            const EngineReport report = engineReportOf(engine);
            written = report.written;
            peakKibibytes = std::max(peakKibibytes, report.peakKibibytes);
            enginePeakKibibytes = std::max(enginePeakKibibytes, report.peakKibibytes);
            inProcess.push_back(report.seconds);
            if (c.exported) {
                plain.runOnce();
                const EngineReport plainReport = engineReportOf(plain);
                peakKibibytes = std::max(peakKibibytes, plainReport.peakKibibytes);
                plainInProcess.push_back(plainReport.seconds);
                plainWritten = plainReport.written;
            }
            if (c.withoutScratch) {
                noScratch.runOnce();
                noScratchKibibytes =
                    std::max(noScratchKibibytes, engineReportOf(noScratch).peakKibibytes);
            }
            read.runOnce();
            if (c.tools == Tools::both) {
                grep.runOnce();
            }
            if (c.tools != Tools::none) {
                if (haveRipgrep_) {
                    rg.runOnce();
                }
            }
        }
        if (c.checked) {
            Timing reference({self_, "--run", "reference", log, list, path("reference.out")},
                             path("reference.report"));
            reference.runOnce();
            if (!sameBytes(path("engine.out"), path("reference.out"))) {
                std::printf("%s: THE ENGINE'S OUTPUT DIFFERS FROM THE REFERENCE RUN'S\n", c.name);
            }
        }
        const double logBytes = static_cast<double>(std::filesystem::file_size(log));
        // The floor writes the output's lines once more: left out for a case of memory, whose
        // output is mostly a hundred million empty lines.
        std::optional<double> floor;
        std::optional<double> bareFloor;
        if (c.residentBound == 0) {
            std::tie(floor, bareFloor) = systemCallTime(log, list);
        }
        const auto withRate = [&](std::optional<double> time) {
            return time ? seconds(time) + " " + figure(ratio(logBytes / 1e9, time), "%4.2f")
                        : std::string("-");
        };
        std::printf("%-7s %6.0f %7zu %8s | %12s %7s | %12s %12s %12s %7s %7s | %6s %6s %6s | "
                    "%6.1f\n",
                    c.name, logBytes / megabyte, members.size(), written.c_str(),
                    withRate(engine.time()).c_str(), seconds(median(inProcess)).c_str(),
                    withRate(grep.time()).c_str(), withRate(rg.time()).c_str(),
                    withRate(read.time()).c_str(), seconds(floor).c_str(),
                    seconds(bareFloor).c_str(), times(ratio(engine.time(), grep.time())).c_str(),
                    times(ratio(engine.time(), rg.time())).c_str(),
                    times(ratio(engine.time(), floor)).c_str(), peakKibibytes / 1024);
        if (c.exported) {
            std::printf("%-7s the same contacts as text lines: %s written, %s, in-proc %s; "
                        "engine / plain %s\n",
                        c.name, plainWritten.c_str(), withRate(plain.time()).c_str(),
                        seconds(median(plainInProcess)).c_str(),
                        times(ratio(engine.time(), plain.time())).c_str());
            std::filesystem::remove(path("plain.txt"));
        }
        if (c.withoutScratch) {
            std::printf("%-7s without a scratch file: %s, RSS %.1f MiB; / with one %s (bound "
                        "2)%s\n",
                        c.name, withRate(noScratch.time()).c_str(), noScratchKibibytes / 1024,
                        times(ratio(noScratch.time(), engine.time())).c_str(),
                        sameBytes(path("engine.out"), path("no-scratch.out"))
                            ? ""
                            : "; THE OUTPUT DIFFERS FROM THE ENGINE'S");
        }
        if (c.residentBound != 0) {
            const double peakBytes = enginePeakKibibytes * 1024;
            std::printf("%-7s the engine's peak resident set: %.1f MB, %s the bound of %zu MB\n",
                        c.name, peakBytes / megabyte,
                        peakBytes < static_cast<double>(c.residentBound) ? "under" : "OVER",
                        c.residentBound / megabyte);
        }
        std::fflush(stdout);
        std::filesystem::remove(log); // the large logs are not kept
        return engine.time();
    }

    static void printTerminalHeader() {
        std::printf("\nthe program with its run screen on a pseudo-terminal (80 x 30, UTF-8, F2), "
                    "beside the headless engine\n");
        std::printf("%-6s | %8s %8s %6s | %9s %10s | %9s\n", "case", "headless", "screen", "ratio",
                    "bytes", "per member", "max pause");
    }

    // Writes a case's drawn log and list as log.txt and list.txt; returns the engine's headless
    // run on them.
    Timing headlessRunOf(const BenchCase& c) {
        generateLog(path("log.txt"), c.logBytes, 1, 0);
        generateList(path("list.txt"), c.members, 2);
        settle();
        return Timing(
            {self_, "--run", "engine", path("log.txt"), path("list.txt"), path("engine.out")},
            path("report"));
    }

    // A case's job once more, by the whole program with its run screen, `runs` times.
    void runTerminalCase(const BenchCase& c, const std::string& program, int runs) {
        Timing headless = headlessRunOf(c);
        std::vector<double> headlessTimes;
        std::vector<double> screenTimes;
        std::vector<double> bytes;
        double longestPause = 0;
        const auto runHeadless = [&] {
            headless.runOnce();
            headlessTimes.push_back(engineReportOf(headless).seconds);
        };
        const auto runScreen = [&] {
            const TerminalRun screen =
                runOnTerminal(program, dir_.string(), {"log.txt", "list.txt", "screen.out", ""});
            screenTimes.push_back(screen.seconds);
            bytes.push_back(static_cast<double>(screen.bytes));
            longestPause = std::max(longestPause, screen.longestPause);
            return screen.exitStatus == 0;
        };
        // In both orders by turns, so that neither gains from the other's warm caches.
        for (int run = 0; run < runs; ++run) {
            if (run % 2 == 0) {
                runHeadless();
            }
            if (!runScreen()) {
                std::printf("%-6s | the program did not complete the job on the terminal\n",
                            c.name);
                return;
            }
            if (run % 2 == 1) {
                runHeadless();
            }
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
        std::filesystem::remove(path("log.txt"));
    }

    static void printAwardHeader() {
        std::printf("\nthe award jobs beside F2 on the same log and list, each run a process of "
                    "its own (medians)\n");
        std::printf("%-10s %7s | %7s %7s %7s %7s | %6s %6s %6s | %7s\n", "case", "members", "F2 s",
                    "F3 s", "F4 s", "F5 s", "F3/F2", "F4/F2", "F5/F2", "RSS MiB");
    }

    // Each award job and F2 in turns on the case's files; returns whether each costs at most
    // 10% more than F2 and every run's peak resident set stays under 100 MiB.
    bool runAwardCase(const BenchCase& c) {
        const std::string log = path("log.txt");
        const std::string list = path("list.txt");
        makeInputs(c, log, list);
        settle();
        std::vector<Timing> jobs;
        for (const auto& [key, kind] : awardJobs) {
            const std::string name(key);
            jobs.emplace_back(
                std::vector<std::string>{self_, "--run", name, log, list, path("award.out")},
                path("award.report"));
        }
        double peakKibibytes = 0;
        for (int run = 0; run < awardRuns; ++run) {
            for (Timing& job : jobs) {
                job.runOnce();
                peakKibibytes = std::max(peakKibibytes, engineReportOf(job).peakKibibytes);
            }
        }
        std::vector<std::optional<double>> times;
        for (const Timing& job : jobs) {
            times.push_back(job.time());
        }
        bool met = peakKibibytes < 100.0 * 1024;
        std::printf("%-10s %7zu | %7s %7s %7s %7s |", c.name, c.members,
                    figure(times[0], "%.3f").c_str(), figure(times[1], "%.3f").c_str(),
                    figure(times[2], "%.3f").c_str(), figure(times[3], "%.3f").c_str());
        for (std::size_t job = 1; job < times.size(); ++job) {
            const std::optional<double> share = ratio(times[job], times[0]);
            met = met && share && *share <= 1.10;
            std::printf(" %6s", figure(share, "%.3f").c_str());
        }
        std::printf(" | %7.1f %s\n", peakKibibytes / 1024, met ? "met" : "MISSED");
        return met;
    }

    static void printCommandLineHeader() {
        std::printf("\nthe program run from the command line (--list, --output, --quiet), beside "
                    "the headless engine, each as a process\n");
        std::printf("%-7s | %8s %8s | %8s\n", "case", "headless", "command", "extra ms");
    }

    // A case's job once more, by the whole program from the command line; returns whether it
    // costs no more than the engine's process and 5 ms.
    bool runCommandLineCase(const BenchCase& c, const std::string& program) {
        Timing headless = headlessRunOf(c);
        Timing command({program, path("log.txt"), "--list", path("list.txt"), "--output",
                        path("command.out"), "--quiet"},
                       path("command.report"));
        // In pairs, in both orders by turns, so that neither gains from the other's warm caches
        // and a busy spell of the machine falls on both runs of a pair.
        for (int run = 0; run < commandLineRuns; ++run) {
            if (run % 2 == 0) {
                headless.runOnce();
            }
            command.runOnce();
            if (run % 2 == 1) {
                headless.runOnce();
            }
        }
        if (!headless.time() || !command.time()) {
            std::printf("%-7s | a run failed\n", c.name);
            return false;
        }
        std::vector<double> extra;
        for (std::size_t run = 0; run < command.times().size(); ++run) {
            extra.push_back((command.times()[run] - headless.times()[run]) * 1000);
        }
        const double extraMs = median(extra);
        const bool same = sameBytes(path("command.out"), path("engine.out"));
        std::printf("%-7s | %8.3f %8.3f | %8.1f%s%s\n", c.name, *headless.time(), *command.time(),
                    extraMs, extraMs <= 5 ? "" : "  OVER THE 5 MS ALLOWED",
                    same ? "" : "  THE OUTPUT DIFFERS FROM THE HEADLESS RUN'S");
        std::fflush(stdout);
        std::filesystem::remove(path("log.txt"));
        return same && extraMs <= 5;
    }

    static void printWindowsHeader() {
        std::printf("this build beside the Windows build under wine, on the same files; in-proc: "
                    "seconds of the engine's run in its process\n");
        std::printf("%-7s %6s %7s %8s | %7s %7s %6s | %7s | %9s %9s | %7s %7s | %5s %5s\n", "case",
                    "log MB", "members", "written", "in-proc", "wine", "ratio", "process",
                    "read GB/s", "wine", "floor", "wine", "RSS", "wine");
    }

    // A case's job by this build's engine and by the Windows build's under wine, in turns, with
    // the read loop and the system call floor of each.
    void runWindowsCase(const BenchCase& c, const std::string& windowsBench) {
        const std::string log = path("log.txt");
        const std::string list = path("list.txt");
        const std::vector<std::string> members = makeInputs(c, log, list);
        settle();
        Timing engine({self_, "--run", "engine", log, list, path("engine.out")}, path("report"));
        Timing wineEngine(onWine(windowsBench, {"engine", log, list, path("wine.out")}),
                          path("wine.report"));
        Timing read({self_, "--run", "read", log, list, "-"}, path("read.report"));
        Timing wineRead(onWine(windowsBench, {"read", log, list, "-"}), path("wine.read.report"));
        std::vector<double> readTimes;
        std::vector<double> wineReadTimes;
        std::vector<double> inProcess;
        std::vector<double> wineInProcess;
        EngineReport report;
        EngineReport wineReport;
        double peaks[2] = {0, 0};
        for (int run = 0; run < std::max(c.runs, windowsRuns); ++run) {
            engine.runOnce();
            report = engineReportOf(engine);
            inProcess.push_back(report.seconds);
            wineEngine.runOnce();
            wineReport = engineReportOf(wineEngine);
            wineInProcess.push_back(wineReport.seconds);
            peaks[0] = std::max(peaks[0], report.peakKibibytes);
            peaks[1] = std::max(peaks[1], wineReport.peakKibibytes);
            read.runOnce();
            readTimes.push_back(readSecondsOf(read));
            wineRead.runOnce();
            wineReadTimes.push_back(readSecondsOf(wineRead));
        }
        const double logBytes = static_cast<double>(std::filesystem::file_size(log));
        const auto rate = [&](std::optional<double> time) {
            return figure(ratio(logBytes / 1e9, time), "%4.2f");
        };
        const double linuxTime = median(inProcess);
        const double wineTime = median(wineInProcess);
        std::printf("%-7s %6.0f %7zu %8s | %7.3f %7.3f %6.2f | %7s | %9s %9s | %7s %7s | %5.1f "
                    "%5.1f%s\n",
                    c.name, logBytes / megabyte, members.size(), report.written.c_str(), linuxTime,
                    wineTime, wineTime / linuxTime, seconds(wineEngine.time()).c_str(),
                    rate(median(readTimes)).c_str(), rate(median(wineReadTimes)).c_str(),
                    seconds(systemCallTime(log, list).first).c_str(),
                    seconds(wineFloorTime(log, list, windowsBench)).c_str(), peaks[0] / 1024,
                    peaks[1] / 1024,
                    sameBytes(path("engine.out"), path("wine.out"))
                        ? ""
                        : "  THE WINDOWS OUTPUT DIFFERS FROM THIS BUILD'S");
        std::fflush(stdout);
        std::filesystem::remove(log);
    }

    static constexpr int terminalRuns = 9;
    static constexpr int commandLineRuns = 21;

  private:
    static constexpr int windowsRuns = 5;
    static constexpr int awardRuns = 7;
    static constexpr int floorRuns = 3;

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Writes the case's log and list (and for an exported log, plain.txt: the same contacts as
    // text lines); returns the list's calls without spaces.
    std::vector<std::string> makeInputs(const BenchCase& c, const std::string& log,
                                        const std::string& list) const {
        std::vector<std::string> members;
        if (c.exported) {
            generateExportedLog(log, c.logBytes, 1, *c.exported, path("plain.txt"));
            return generateList(list, c.members, 2);
        }
        switch (c.kind) {
        case Members::drawn:
            generateLog(log, c.logBytes, 1, 0);
            return generateList(list, c.members, 2);
        case Members::mostFrequent:
            members = generateLog(log, c.logBytes, 1, c.members).mostFrequent;
            break;
        case Members::everyLine:
            generateLog(log, c.logBytes, 1, 0);
            members.assign(c.members, "QSO:");
            break;
        case Members::nested:
        case Members::sharedStart:
        case Members::cyclic:
            writeLetterLog(log, c.logBytes, c.kind);
            members = adverseMembers(c.kind, c.members);
            break;
        }
        writeList(list, members, 2);
        return members;
    }

    // The files just written go to the disk before anything is timed, so that writing them
    // back does not slow the first runs.
    static void settle() { ::sync(); }

    static std::string seconds(std::optional<double> value) { return figure(value, "%.3f"); }
    static std::string times(std::optional<double> value) { return figure(value, "%.2f"); }

    // The time of the system calls that the engine's last run could not do without, and of the
    // same without the type check and the flag's clearing at each open of the log.
    std::pair<double, double> systemCallTime(const std::string& log, const std::string& list) {
        Timing floor({self_, "--run", "floor", log, list, path("engine.out")}, path("floor"));
        std::vector<double> checked;
        std::vector<double> bare;
        for (int run = 0; run < floorRuns; ++run) {
            floor.runOnce();
            std::istringstream report(floor.report());
            double seconds[2] = {0, 0};
            report >> seconds[0] >> seconds[1];
            checked.push_back(seconds[0]);
            bare.push_back(seconds[1]);
        }
        return {median(checked), median(bare)};
    }

    // The Windows build's system call floor for the engine's last output.
    std::optional<double> wineFloorTime(const std::string& log, const std::string& list,
                                        const std::string& windowsBench) {
        Timing floor(onWine(windowsBench, {"floor", log, list, path("engine.out")}),
                     path("wine.floor"));
        std::vector<double> times;
        for (int run = 0; run < floorRuns; ++run) {
            floor.runOnce();
            if (!floor.time()) {
                return std::nullopt;
            }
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

bool wanted(const std::vector<std::string>& names, const char* name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// A roster of the calls, one row each: its number, the call, with otherCalls every tenth row
// another call, and membership dates.
void writeRoster(const std::string& path, const std::vector<std::string>& calls, bool otherCalls) {
    std::ofstream out(path, std::ios::binary);
    out << "nr;call;other calls;from;to\r\n";
    for (std::size_t i = 0; i < calls.size(); ++i) {
        out << i + 1 << ';' << calls[i] << ';'
            << (otherCalls && i % 10 == 0 ? calls[(i + 1) % calls.size()] : "")
            << ";2001-01-01;-\r\n";
    }
}

// ROSTER: a roster of 1,000,000 rows read and made members, beside one member's pass over a
// 200 MB log; a job on that log with a roster of 10,000 rows beside the same calls as a plain
// list. Returns whether the bounds are met: the roster read well under the pass (under half
// of it), the roster job at most 1.10 times the plain one, the roster's peak resident set
// under 100 MiB.
bool runRosterCases(const std::filesystem::path& dir, const std::string& self) {
    const auto path = [&](const char* name) { return (dir / name).string(); };
    const auto medianOf = [](Timing& timing, int runs) {
        for (int run = 0; run < runs; ++run) {
            timing.runOnce();
        }
        return engineReportOf(timing);
    };
    const std::vector<std::string> calls = generateList(path("calls.txt"), 1000000, 71);
    writeRoster(path("roster-1M.txt"), calls, true);
    generateLog(path("log.txt"), 200 * megabyte, 72, 1);
    const std::vector<std::string> some(calls.begin(), calls.begin() + 10000);
    writeList(path("one.txt"), {calls[0]}, 73);
    writeList(path("plain-10k.txt"), some, 74);
    writeRoster(path("roster-10k.txt"), some, false);
    ::sync();

    Timing rosterRead({self, "--run", "roster-read", "-", path("roster-1M.txt"), "-"},
                      path("roster.report"));
    Timing pass({self, "--run", "engine", path("log.txt"), path("one.txt"), path("one.out")},
                path("pass.report"));
    Timing plainJob(
        {self, "--run", "engine", path("log.txt"), path("plain-10k.txt"), path("plain.out")},
        path("plain.report"));
    Timing rosterJob(
        {self, "--run", "engine", path("log.txt"), path("roster-10k.txt"), path("roster.out")},
        path("roster-job.report"));
    const EngineReport read = medianOf(rosterRead, 5);
    const EngineReport onePass = medianOf(pass, 5);
    // In turns, so that a change of the machine's load strikes both alike.
    for (int run = 0; run < 5; ++run) {
        plainJob.runOnce();
        rosterJob.runOnce();
    }
    const std::optional<double> readTime = rosterRead.time();
    const std::optional<double> passTime = pass.time();
    const std::optional<double> plainTime = plainJob.time();
    const std::optional<double> rosterTime = rosterJob.time();
    std::printf("\n%-40s %10s %10s %8s\n", "roster case", "members", "seconds", "RSS MiB");
    std::printf("%-40s %10s %10s %8.1f\n", "1,000,000-row roster read, members formed",
                read.written.c_str(), figure(readTime, "%.3f").c_str(), read.peakKibibytes / 1024);
    std::printf("%-40s %10s %10s %8.1f\n", "one member's pass over 200 MB", "1",
                figure(passTime, "%.3f").c_str(), onePass.peakKibibytes / 1024);
    std::printf("%-40s %10s %10s %8s\n", "200 MB, 10,000 calls as a plain list", "10000",
                figure(plainTime, "%.3f").c_str(), "");
    std::printf("%-40s %10s %10s %8s\n", "200 MB, the same calls as a roster", "10000",
                figure(rosterTime, "%.3f").c_str(), "");
    const std::optional<double> readShare = ratio(readTime, passTime);
    const std::optional<double> jobRatio = ratio(rosterTime, plainTime);
    const bool sameOutput = sameBytes(path("plain.out"), path("roster.out"));
    const bool readMet = readShare && *readShare < 0.5;
    const bool jobMet = jobRatio && *jobRatio <= 1.10 && sameOutput;
    const bool memoryMet = read.peakKibibytes < 100 * 1024;
    std::printf("roster read / one member's pass: %s (%s: under 0.5); roster job / plain list job: "
                "%s, outputs %s (%s: at most 1.10);\nthe roster's peak resident set %s: under 100 "
                "MiB\n",
                figure(readShare, "%.2f").c_str(), readMet ? "met" : "NOT MET",
                figure(jobRatio, "%.2f").c_str(), sameOutput ? "equal" : "DIFFER",
                jobMet ? "met" : "NOT MET", memoryMet ? "met" : "NOT MET");
    return readMet && jobMet && memoryMet;
}

// ADVERSE: each list alone, and the ratio of the time on twice the log.
void printAdverseVerdict(const char* name, std::optional<double> once,
                         std::optional<double> twice) {
    if (once && twice) {
        std::printf("%s: %.3f s, twice the log %.3f s (%.2fx; bound 1 s and 2.2x): %s\n", name,
                    *once, *twice, *twice / *once,
                    *once < 1 && *twice < 1 && *twice / *once <= 2.2 ? "met" : "MISSED");
    }
}

// The cases timed under wine when none is named.
constexpr const char* windowsCases[] = {"1", "1k", "1-200M", "1k-200M"};

// The named cases, or the default ones, by this build and by the Windows build under wine.
int runWindowsTable(Bench& bench, const std::vector<std::string>& names,
                    const std::string& windowsBench) {
    const std::vector<std::string> chosen =
        names.empty() ? std::vector<std::string>(std::begin(windowsCases), std::end(windowsCases))
                      : names;
    Bench::printWindowsHeader();
    try {
        for (const BenchCase& c : cases) {
            if (wanted(chosen, c.name)) {
                bench.runWindowsCase(c, windowsBench);
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_engine: %s\n", failure.what());
        return 1;
    }
    std::printf("in-proc, wine: the engine's run inside its process on Linux and under wine; "
                "ratio: wine / Linux;\nprocess: the wine process from its start to its end; "
                "read: a 64 KiB read loop over the log, timed in\nits process; floor: the system "
                "calls that the job's promises need (per list line and once more a log open\nwith "
                "its type and identity told, and its close; a write per line written); RSS: peak "
                "resident MiB\n");
    return 0;
}

int runBench(const std::vector<std::string>& names, const std::string& self,
             const std::string& program, const std::string& windowsBench) {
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
    if (!windowsBench.empty()) {
        const int status = runWindowsTable(bench, names, windowsBench);
        std::filesystem::remove_all(workDir);
        return status;
    }
    bench.printHeader();
    int status = 0;
    try {
        std::vector<std::pair<std::string, std::optional<double>>> times;
        for (const BenchCase& c : cases) {
            if (wanted(names, c.name)) {
                times.emplace_back(c.name, bench.runCase(c));
            }
        }
        std::printf(
            "engine: the grouped run, headless, as a process; GB/s: log bytes / time; in-proc: "
            "the engine's run inside its\nprocess; read: a 64 KiB read loop over the log; floor: "
            "the system calls that the job's promises need: per list line and once more,\na log "
            "open with O_NONBLOCK, its type and identity asked (fstat), so that no special file "
            "can hang the\nprogram, and its close; a writev per line written; bare: the same "
            "without fstat;\ne/grep, e/rg, e/flr = engine / grep -F -f, "
            "rg -F -f, floor; RSS: the engine's peak resident set (and, for an exported log, of "
            "the\n"
            "run on the same contacts as text lines); ADIFR, ADIF2, ADIF1, CBR: ADIF with one line "
            "a record, two lines a\nrecord and one field a line, and Cabrillo, read as records; "
            "CBR-EMPTY: a megabyte of Cabrillo\ncontacts and then empty lines\n");
        const auto timeOf = [&](const char* name) -> std::optional<double> {
            for (const auto& [caseName, time] : times) {
                if (caseName == name) {
                    return time;
                }
            }
            return std::nullopt;
        };
        printAdverseVerdict("ADVERSE 800 nested", timeOf("NEST"), timeOf("NESTx2"));
        printAdverseVerdict("ADVERSE 32,768 shared", timeOf("SHARE"), timeOf("SHAREx2"));
        printAdverseVerdict("ADVERSE 840 cyclic", timeOf("CYCLE"), timeOf("CYCLEx2"));
        if (wanted(names, "TERM")) {
            Bench::printTerminalHeader();
            for (const BenchCase& c : cases) {
                if (c.terminal) {
                    bench.runTerminalCase(c, program, Bench::terminalRuns);
                }
            }
            std::printf("headless: the engine's run in its process; screen: from the Enter that "
                        "starts the job to the program's\nend; bytes: what the terminal received "
                        "meanwhile, and per member update; max pause: the longest time\nwithout "
                        "output, in seconds\n");
        }
        if (wanted(names, "SCREEN")) {
            // The longest groups' scans: the run screen must change at least every 0.5 s.
            Bench::printTerminalHeader();
            const BenchCase& longest =
                *std::find_if(std::begin(cases), std::end(cases), [](const BenchCase& c) {
                    return std::string_view(c.name) == "1M-1G";
                });
            bench.runTerminalCase(longest, program, 1);
        }
        if (wanted(names, "AWARDS")) {
            Bench::printAwardHeader();
            for (const BenchCase& c : cases) {
                if (std::find(std::begin(awardCases), std::end(awardCases),
                              std::string_view(c.name)) != std::end(awardCases) &&
                    !bench.runAwardCase(c)) {
                    status = 1;
                }
            }
            std::printf("F2 every record, F3 a record per band, F4 per band and mode, F5 the table "
                        "of members worked; met: each\nat most 1.10 times F2, and every run's "
                        "peak resident set under 100 MiB\n");
        }
        if (wanted(names, "ROSTER") && !runRosterCases(workDir, self)) {
            std::printf("ROSTER: a bound is not met\n");
            status = 1;
        }
        if (wanted(names, "CLI")) {
            Bench::printCommandLineHeader();
            for (const BenchCase& c : cases) {
                if (std::find(std::begin(commandLineCases), std::end(commandLineCases),
                              std::string_view(c.name)) != std::end(commandLineCases) &&
                    !bench.runCommandLineCase(c, program)) {
                    status = 1;
                }
            }
            std::printf("headless: the bench's engine child from its start to its end; command: "
                        "the program, the same way (medians);\nextra ms: the median of the "
                        "differences between the two runs of each pair\n");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_engine: %s\n", failure.what());
        status = 1;
    }
    std::filesystem::remove_all(workDir);
    return status;
}

} // namespace

// bench_engine [--wine WINDOWS-BENCH] [CASE...]; with --wine, the Windows table (run inside a
// wine session: make bench-windows).
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string windowsBench;
    if (arguments.size() >= 2 && arguments[0] == "--wine") {
        windowsBench = std::filesystem::absolute(arguments[1]).string();
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() == 5 && arguments[0] == "--run") {
        try {
            return runOne(arguments[1], arguments[2], arguments[3], arguments[4]);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "bench_engine: %s\n", failure.what());
            return 2;
        }
    }
    return runBench(arguments, std::filesystem::canonical("/proc/self/exe").string(),
                    CALLSIEVE_PROGRAM, windowsBench);
}
