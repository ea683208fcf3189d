// A gigabyte of text between two records (a sparse file: read as zeros, and quickly), which the
// reader passes over: between two ADIF records, and between two QSO lines of a Cabrillo log as
// lines of zeros. SIGTERM, SIGHUP and Ctrl+C end the run within 100 ms wherever the pass stands,
// with the header and the first record written and the terminal given back.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "fault_test.h"
#include "proc_state.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uintmax_t textBetween = std::uintmax_t{1} << 30;

struct SkippedLog {
    const char* name;
    const char* file;
    std::string start; // the header and the first record: what the run writes before the text
    std::string last;  // the last record, and what ends the log
    std::uintmax_t lineEvery; // the text's lines end this many bytes apart; 0: one line
};

const SkippedLog skippedLogs[] = {
    {"Adif", "log.adi", "Log\r\n<EOH>\r\n<CALL:4>Q1AB <MODE:2>CW <EOR>\r\n",
     "<CALL:4>Q1AB <MODE:3>SSB <EOR>\r\n", 0},
    // Lines shorter than the line limit, none of them a QSO line.
    {"Cabrillo", "log.cbr",
     "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\nQSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n",
     "QSO: 14026 CW 2024-11-24 0000 Q9ZZ 599 Q1AB 599\r\nEND-OF-LOG:\r\n", 16384},
};

struct Ending {
    const char* name;
    std::function<void(TmuxSession&)> send; // returns once the signal or key is sent
    std::chrono::milliseconds within;
};

const Ending endings[] = {
    {"SIGTERM", [](TmuxSession& s) { s.signalProgram(SIGTERM); }, 100ms},
    {"SIGHUP", [](TmuxSession& s) { s.signalProgram(SIGHUP); }, 100ms},
    {"CtrlC", [](TmuxSession& s) { s.press("C-c"); }, 100ms},
};

void PrintTo(const SkippedLog& log, std::ostream* out) {
    *out << log.name;
}

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

using Case = std::tuple<SkippedLog, Ending>;

class LongSkip : public FaultTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        const SkippedLog& skipped = std::get<SkippedLog>(GetParam());
        const std::filesystem::path log = session.workDir() / skipped.file;
        std::ofstream(log, std::ios::binary) << skipped.start;
        std::filesystem::resize_file(log, skipped.start.size() + textBetween);
        if (skipped.lineEvery != 0) {
            std::fstream text(log, std::ios::binary | std::ios::in | std::ios::out);
            for (std::uintmax_t at = skipped.lineEvery; at < textBetween; at += skipped.lineEvery) {
                text.seekp(static_cast<std::streamoff>(skipped.start.size() + at - 1));
                text.put('\n');
            }
        }
        std::ofstream(log, std::ios::binary | std::ios::app) << skipped.last;
        std::ofstream(session.workDir() / "members.txt", std::ios::binary) << "Q1AB\r\n";
    }
};

TEST_P(LongSkip, EndsTheRunSoonWithTheRecordsWritten) {
    const auto& [skipped, ending] = GetParam();
    startProgram();
    runDialog("F2", skipped.file, "members.txt", "out.txt");
    const pid_t pid = session.programPid();
    // Well into the text: past the first record, far from the last.
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::bytesRead(pid) > (64 << 20); }, 10s));
    ASSERT_LT(ProcState::bytesRead(pid), static_cast<long long>(textBetween / 2))
        << "the pass is nearly over before the test could send anything";
    ending.send(session);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::gone(pid); }, 5s));
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LE(took, ending.within)
        << "ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
        << " ms";
    expectBreakEnd();
    EXPECT_EQ(readFile(session.workDir() / "out.txt"), skipped.start);
}

INSTANTIATE_TEST_SUITE_P(Endings, LongSkip,
                         ::testing::Combine(::testing::ValuesIn(skippedLogs),
                                            ::testing::ValuesIn(endings)),
                         [](const auto& info) {
                             return std::string(std::get<SkippedLog>(info.param).name) + "_" +
                                    std::get<Ending>(info.param).name;
                         });

} // namespace
