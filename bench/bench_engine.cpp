// Times the extraction engine, run headless, on generated logs and lists, beside a bare pass
// that only reads the log and searches each block for the member.

#include "bench/log_generator.h"
#include "extract/extraction_run.h"
#include "files/line_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct BenchCase {
    const char* name;
    std::size_t logBytes;
    std::size_t members;
    bool uniqueOnly;
    int runs;
};

constexpr std::size_t megabyte = std::size_t{1000} * 1000;
constexpr BenchCase cases[] = {
    {"S", 2 * megabyte, 200, false, 5},
    {"M", 20 * megabyte, 1000, false, 3},
    {"M-unique", 20 * megabyte, 1000, true, 3},
};

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::vector<std::string> membersOf(const std::string& listPath) {
    std::ifstream in(listPath, std::ios::binary);
    std::vector<std::string> members;
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(" \r") + 1);
        line.erase(0, line.find_first_not_of(' '));
        members.push_back(line);
    }
    return members;
}

// The least a per-member pass must do: read the whole log and search every block for the
// member. Counts the hits so that the search cannot be left out.
std::size_t barePass(const std::string& logPath, const std::vector<std::string>& members) {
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

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void runCase(const BenchCase& c, const std::filesystem::path& workDir) {
    const std::string logPath = (workDir / "log.txt").string();
    const std::string listPath = (workDir / "list.txt").string();
    const std::string outPath = (workDir / "out.txt").string();
    const std::size_t logLines = generateLog(logPath, c.logBytes, 1);
    generateList(listPath, c.members, 2);
    const double logBytes = static_cast<double>(std::filesystem::file_size(logPath));

    const ExtractionJob job{logPath, listPath,     outPath,
                            "",      c.uniqueOnly, c.uniqueOnly ? "unique " : ""};
    const std::vector<std::string> members = membersOf(listPath);
    RunCounters counters;
    std::size_t hits = 0;
    // Taken in turns, so that a busy machine slows both alike.
    std::vector<double> engineTimes;
    std::vector<double> bareTimes;
    for (int run = 0; run < c.runs; ++run) {
        engineTimes.push_back(secondsOf([&] {
            counters = RunCounters{};
            runExtraction(job, counters, nullptr);
        }));
        bareTimes.push_back(secondsOf([&] { hits = barePass(logPath, members); }));
    }
    const double engine = median(engineTimes);
    const double bare = median(bareTimes);

    std::printf("%-9s %7.1f %8zu %8zu %-6s %9.3f %9.2f %9.0f %9.3f %9zu %7.2f\n", c.name,
                logBytes / megabyte, logLines, c.members, c.uniqueOnly ? "unique" : "all", engine,
                logBytes * static_cast<double>(c.members) / engine / 1e9,
                static_cast<double>(counters.foundCount), bare, hits, engine / bare);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> wanted(argv + 1, argv + argc);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "callsieve-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path workDir = pattern;
    std::printf("extraction engine, headless; build type %s; median of several runs\n",
                CALLSIEVE_BUILD_TYPE);
    std::printf("%-9s %7s %8s %8s %-6s %9s %9s %9s %9s %9s %7s\n", "case", "log MB", "lines",
                "members", "mode", "engine s", "GB/s", "written", "bare s", "bare hits", "ratio");
    int status = 0;
    try {
        for (const BenchCase& c : cases) {
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), c.name) != wanted.end()) {
                runCase(c, workDir);
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_engine: %s\n", failure.what());
        status = 1;
    }
    std::printf("GB/s: log bytes x members / engine time; ratio: engine / bare read+memmem pass\n");
    std::printf("peak RSS: %.1f MB\n", static_cast<double>(peakResidentKilobytes()) / 1000.0);
    std::filesystem::remove_all(workDir);
    return status;
}
