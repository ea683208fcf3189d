// The run without the screen on a pseudo-terminal, into pipes, on a full disk and under signals.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "fault_test.h"
#include "pty_child.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The long job in a folder of its own, run on a pseudo-terminal as standard input, output and
// error.
class OnATerminal : public ::testing::Test {
  protected:
    std::unique_ptr<PtyChild> start(std::vector<std::string> options,
                                    const std::string& output = "out.txt") {
        std::vector<std::string> command = {CALLSIEVE_BINARY, "log.txt",  "--list",
                                            "members.txt",    "--output", output};
        command.insert(command.end(), options.begin(), options.end());
        const std::string dir = folder.path("");
        return std::make_unique<PtyChild>(30, 80, [command, dir] {
            std::vector<char*> argv;
            for (const std::string& word : command) {
                argv.push_back(const_cast<char*>(word.c_str()));
            }
            argv.push_back(nullptr);
            if (::chdir(dir.c_str()) == 0) {
                ::execv(argv[0], argv.data());
            }
            return 127;
        });
    }

    TempDir folder;
    LongJob job{folder.path("")};
};

TEST_F(OnATerminal, AProgressLineIsRedrawnAtMostTenTimesASecondAndErasedAtTheEnd) {
    const auto started = std::chrono::steady_clock::now();
    const auto child = start({});
    ASSERT_TRUE(child->waitForOutput(" records found", 20s));
    ASSERT_EQ(child->exitStatus(60s), 0);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string& shown = child->output();
    EXPECT_EQ(folder.read("out.txt"), job.expected);
    const int draws = countOf(shown, "\rmember ");
    EXPECT_GE(draws, 1);
    EXPECT_LE(draws, static_cast<int>(seconds * 10) + 1) << seconds << " s";
    // The last line drawn is blanked out, and the final lines follow on its row (the terminal
    // ends each line with CR LF).
    const std::string finalLines = "Number of processed membership records 210000\r\nFound " +
                                   std::to_string(countOf(job.expected, "\r\n")) +
                                   " matching records in log.txt\r\n";
    ASSERT_TRUE(shown.ends_with(finalLines)) << shown.substr(shown.size() - 200);
    const std::size_t lastDraw = shown.rfind("\rmember ");
    const std::size_t drawEnd = shown.find('\r', lastDraw + 1);
    const std::size_t finalStart = shown.size() - finalLines.size();
    ASSERT_LT(drawEnd, finalStart);
    EXPECT_EQ(shown.substr(drawEnd, finalStart - drawEnd),
              "\r" + std::string(drawEnd - lastDraw - 1, ' ') + "\r");
}

TEST_F(OnATerminal, QuietDrawsNoProgress) {
    const auto child = start({"--quiet"});
    ASSERT_EQ(child->exitStatus(60s), 0);
    EXPECT_EQ(countOf(child->output(), "member "), 0);
    EXPECT_TRUE(child->output().starts_with("Number of processed membership records 210000\r\n"))
        << child->output();
}

// Records going to the terminal that the progress line would be drawn on: no progress line.
TEST_F(OnATerminal, RecordsOnTheTerminalGetNoProgressLine) {
    const auto child = start({}, "-");
    ASSERT_EQ(child->exitStatus(60s), 0);
    EXPECT_EQ(countOf(child->output(), "\rmember "), 0);
    EXPECT_TRUE(child->output().ends_with(" matching records in log.txt\r\n"));
}

class Ended : public OnATerminal, public ::testing::WithParamInterface<int> {};

// Ctrl+C arrives as SIGINT; each ends the run with status 130, keeping whole lines, within the
// 200 ms in which the full screen ends a scan of the log.
TEST_P(Ended, BySignalWithTheBreakStatusKeepingWholeLines) {
    const auto child = start({});
    ASSERT_TRUE(child->waitForOutput(" records found", 20s));
    // In the scan: records are being written. The run is held there while the signal is sent,
    // so that a busy machine cannot let it finish first; the signal arrives as it goes on.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (folder.read("out.txt").size() < 4096 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    child->signal(SIGSTOP);
    std::this_thread::sleep_for(50ms);
    ASSERT_LT(folder.read("out.txt").size(), job.expected.size()) << "the run ended first";
    child->signal(GetParam());
    const auto sent = std::chrono::steady_clock::now();
    child->signal(SIGCONT);
    EXPECT_EQ(child->exitStatus(5s), 130);
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LE(took, 200ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                           << " ms";
    const std::string out = folder.read("out.txt");
    EXPECT_TRUE(wholeLinesOf(out, job.expected));
    EXPECT_LT(out.size(), job.expected.size());
    EXPECT_EQ(countOf(child->output(), "Number of processed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, Ended, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The run's output into pipes and onto a full disk.
class IntoAPipe : public ::testing::Test {
  protected:
    IntoAPipe() {
        for (const char* name : {"log.adi", "members.txt"}) {
            fs::copy_file(fs::path(CALLSIEVE_EXAMPLES) / name, folder.path(name));
        }
    }

    TempDir folder;
};

TEST_F(IntoAPipe, RecordsGoToStandardOutputAndTheFinalLinesToStandardError) {
    const ChildResult run = runChild(
        {CALLSIEVE_BINARY, "log.adi", "--list", "members.txt", "--output", "-"}, folder.path(""));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, readFile(fs::path(CALLSIEVE_EXPECTED) / "adif-all.out"));
    EXPECT_EQ(run.err,
              "Number of processed membership records 23\nFound 83 matching records in log.adi\n");
}

TEST_F(IntoAPipe, AReaderThatGoesEndsTheRunQuietlyAsByItsSignal) {
    const LongJob job(folder.path(""));
    const ChildResult run = runChild(
        {"bash", "-c",
         std::string(CALLSIEVE_BINARY) +
             " log.txt --list members.txt --output - | head -1; echo \"${PIPESTATUS[0]}\" >&2"},
        folder.path(""));
    EXPECT_EQ(run.out, job.expected.substr(0, job.expected.find("\r\n") + 2));
    EXPECT_EQ(run.err, "141\n");
}

// Standard output a pipe that nobody reads from the start: the job is done, and the final lines
// that cannot be written end the program as by SIGPIPE.
TEST_F(IntoAPipe, FinalLinesIntoAPipeThatNobodyReadsEndAsByItsSignal) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const std::string dir = folder.path("");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(ends[1], STDOUT_FILENO) >= 0 && ::chdir(dir.c_str()) == 0) {
            ::execl(CALLSIEVE_BINARY, CALLSIEVE_BINARY, "log.adi", "--list", "members.txt",
                    "--output", "out.adi", static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(folder.read("out.adi"), readFile(fs::path(CALLSIEVE_EXPECTED) / "adif-all.out"));
}

TEST_F(IntoAPipe, AFullStandardOutputIsAFullDisk) {
    const ChildResult run = runChild(
        {"sh", "-c",
         std::string(CALLSIEVE_BINARY) + " log.adi --list members.txt --output - > /dev/full"},
        folder.path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "callsieve: The disk is full: standard output is empty.\n");
}

// A disk of 16 KiB, mounted for the run alone in a namespace of its own: the output keeps the
// whole lines that fitted.
TEST_F(IntoAPipe, AFullDiskKeepsTheWholeLinesWritten) {
    const LongJob job(folder.path(""));
    fs::create_directory(folder.path("disk"));
    const ChildResult run = runChild(
        {"unshare", "-rm", "sh", "-c",
         "mount -t tmpfs -o size=16k none disk || exit 99; " + std::string(CALLSIEVE_BINARY) +
             " log.txt --list members.txt --output disk/out.txt; status=$?; "
             "cp disk/out.txt kept.txt; exit $status"},
        folder.path(""));
    if (run.status == 99) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << run.err;
    }
    EXPECT_EQ(run.status, 1);
    const std::string kept = folder.read("kept.txt");
    EXPECT_TRUE(wholeLinesOf(kept, job.expected));
    EXPECT_GT(kept.size(), 8000U);
    EXPECT_EQ(run.err, "callsieve: The disk is full: disk/out.txt holds the " +
                           std::to_string(countOf(kept, "\r\n")) + " lines written before.\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
