// The log's name changed under the run. Every open of the log after the first compares the file
// it opened with the output: a name that has come to lead to the output stops the run, which
// never reads what it writes. The first open comes before the output is created or emptied,
// and every identity is taken from an open file, so that names exchanged while the run starts
// never cost an input its contents.
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "swapping_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string logText = "Q1AB 1\r\nQ2CD 1\r\nQ1AB 2\r\n";
const std::string firstMemberLines = "Q1AB 1\r\nQ1AB 2\r\n";

// Puts a new file in the log's place at once, as a re-export does.
void replaceLog(const TempDir& dir, const std::function<void(const std::string& at)>& make) {
    const std::string next = dir.path("next.tmp");
    make(next);
    fs::rename(next, dir.path("log.txt"));
}

// Replaces the log when the first member is taken, after the log's first open; stops a run that
// reads its own output (which grows as it is read) long before the disk is full.
class ReplacingObserver final : public RunObserver {
  public:
    ReplacingObserver(const TempDir& dir, std::function<void()> replace)
        : dir_(dir), replace_(std::move(replace)) {}

    void runStarted(std::string_view, std::string_view) override {}
    void memberTaken(std::string_view, const RunCount&) override {
        if (std::exchange(first_, false)) {
            replace_();
        }
    }
    void memberCounted(std::uint64_t, float) override {}
    void runFinished(const RunCount&) override {}
    void heartbeat() override {
        if (fs::file_size(dir_.path("out.txt")) > 64 * 1024) {
            throw std::runtime_error("the run reads its own output");
        }
    }

  private:
    const TempDir& dir_;
    std::function<void()> replace_;
    bool first_ = true;
};

struct Reopening {
    const char* name;
    ScanLimits limits;
    bool linkToOutput; // else another regular file with one more record
};

void PrintTo(const Reopening& reopening, std::ostream* out) {
    *out << reopening.name;
}

ScanLimits limitsWith(const std::function<void(ScanLimits&)>& change) {
    ScanLimits limits;
    change(limits);
    return limits;
}

class LogReplacedDuringTheRun : public ::testing::TestWithParam<Reopening> {};

// The list names Q1AB twice: the second's scan, reading the output in the log's place, would
// find the first's lines there and append them again and again.
TEST_P(LogReplacedDuringTheRun, ALinkToTheOutputStopsTheRunAndAnotherFileIsRead) {
    const Reopening& reopening = GetParam();
    const TempDir dir;
    dir.write("log.txt", logText);
    dir.write("list.txt", "Q1AB\r\nQ1AB\r\n");
    ReplacingObserver observer(dir, [&] {
        replaceLog(dir, [&](const std::string& at) {
            if (reopening.linkToOutput) {
                fs::create_symlink(dir.path("out.txt"), at);
            } else {
                std::FILE* file = std::fopen(at.c_str(), "wb");
                std::fputs("Q1AB 3\r\n", file);
                std::fclose(file);
            }
        });
    });
    const ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"), ""};
    if (reopening.linkToOutput) {
        EXPECT_THROW(runExtraction(job, &observer, reopening.limits), LineFileError);
        EXPECT_EQ(dir.read("out.txt"), firstMemberLines);
    } else {
        EXPECT_EQ(runExtraction(job, &observer, reopening.limits), (RunCount{2, 3, 2}));
        EXPECT_EQ(dir.read("out.txt"), firstMemberLines + "Q1AB 3\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reopenings, LogReplacedDuringTheRun,
    ::testing::Values(
        // The second member's lines pass the bound of kept lines: kept in a scratch file, or
        // without one left to a scan of its own; either way the log is opened again for it.
        Reopening{"KeptLinesPastTheBound", limitsWith([](ScanLimits& l) { l.keptLineBytes = 8; }),
                  true},
        Reopening{"NextGroup", limitsWith([](ScanLimits& l) { l.groupMembers = 1; }), true},
        // Served by the first member's scan, the second still opens the log for its replay.
        Reopening{"ReplayOfAServedMember", ScanLimits{}, true},
        Reopening{"AnotherFileForTheNextGroup",
                  limitsWith([](ScanLimits& l) { l.groupMembers = 1; }), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two files behind two names that another process keeps exchanging: opened by name until
// the two opens meet different files.
class FilePair {
  public:
    FilePair(const std::string& a, const std::string& b) {
        for (;;) {
            first_ = ::open(a.c_str(), O_RDWR | O_CLOEXEC);
            second_ = ::open(b.c_str(), O_RDWR | O_CLOEXEC);
            struct stat one {};
            struct stat two {};
            if (first_ >= 0 && second_ >= 0 && ::fstat(first_, &one) == 0 &&
                ::fstat(second_, &two) == 0 && one.st_ino != two.st_ino) {
                return;
            }
            closeBoth();
        }
    }
    ~FilePair() { closeBoth(); }
    FilePair(const FilePair&) = delete;
    FilePair& operator=(const FilePair&) = delete;

    std::pair<std::string, std::string> contents() const { return {read(first_), read(second_)}; }
    void write(const std::string& first, const std::string& second) const {
        rewrite(first_, first);
        rewrite(second_, second);
    }

  private:
    static std::string read(int fd) {
        std::string bytes;
        char block[4096];
        ssize_t got = 0;
        for (off_t at = 0; (got = ::pread(fd, block, sizeof block, at)) > 0; at += got) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    static void rewrite(int fd, const std::string& bytes) {
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot write a file of the pair");
        }
    }
    void closeBoth() {
        for (int* fd : {&first_, &second_}) {
            if (*fd >= 0) {
                ::close(*fd);
            }
            *fd = -1;
        }
    }

    int first_ = -1;
    int second_ = -1;
};

// What a run may leave: one file as it was, read as the log, and the other holding what the
// run wrote from it, every line for a completed run and whole lines from the start for one
// that stopped. A refused run leaves both as they were.
bool soundEnd(const std::pair<std::string, std::string>& files, bool completed,
              const std::pair<std::string, std::string>& logA,
              const std::pair<std::string, std::string>& logB) {
    const auto written = [&](const std::string& got, const std::string& all) {
        if (completed) {
            return got == all;
        }
        return all.compare(0, got.size(), got) == 0 && (got.empty() || got.ends_with("\r\n"));
    };
    for (const auto& [read, extracted] : {logA, logB}) {
        if ((files.first == read && written(files.second, extracted)) ||
            (files.second == read && written(files.first, extracted))) {
            return true;
        }
    }
    const bool untouched = (files.first == logA.first && files.second == logB.first) ||
                           (files.first == logB.first && files.second == logA.first);
    return !completed && untouched;
}

// The log's name and the output's exchanged in a loop while runs start, one after the other.
TEST(LogAndOutputExchanged, EveryRunReadsOneFileAndWritesTheOther) {
    constexpr int minRuns = 300;
    constexpr int maxRuns = 3000;
    const TempDir dir;
    // Each file a log with records of both members, its output (member by member) after it.
    const std::pair<std::string, std::string> logA{"Q2CD a\r\nQ1AB a\r\nQ3EF a\r\n",
                                                   "Q1AB a\r\nQ2CD a\r\n"};
    const std::pair<std::string, std::string> logB{"Q1AB b\r\nQ3EF b\r\nQ2CD b\r\nQ1AB bb\r\n",
                                                   "Q1AB b\r\nQ1AB bb\r\nQ2CD b\r\n"};
    dir.write("a.txt", logA.first);
    dir.write("b.txt", logB.first);
    dir.write("list.txt", "Q1AB\r\nQ2CD\r\n");
    const SwappingProcess swapper(dir.path("a.txt"), dir.path("b.txt"));
    const ExtractionJob job{dir.path("a.txt"), dir.path("list.txt"), dir.path("b.txt"), ""};
    int readA = 0; // completed runs that read the file with logA's contents
    int readB = 0;
    int run = 0;
    for (; run < minRuns || ((readA == 0 || readB == 0) && run < maxRuns); ++run) {
        FilePair(dir.path("a.txt"), dir.path("b.txt")).write(logA.first, logB.first);
        bool completed = true;
        try {
            runExtraction(job, nullptr);
        } catch (const LineFileError&) {
            completed = false;
        }
        const auto files = FilePair(dir.path("a.txt"), dir.path("b.txt")).contents();
        if (!soundEnd(files, completed, logA, logB)) {
            ADD_FAILURE() << "run " << run << (completed ? " completed" : " failed")
                          << " leaving:\n[" << files.first << "]\n[" << files.second << "]";
            break;
        }
        if (completed) {
            readA += files.first == logA.second || files.second == logA.second ? 1 : 0;
            readB += files.first == logB.second || files.second == logB.second ? 1 : 0;
        }
    }
    EXPECT_GT(readA, 0);
    EXPECT_GT(readB, 0);
    EXPECT_EQ(dir.read("list.txt"), "Q1AB\r\nQ2CD\r\n");
}

} // namespace
