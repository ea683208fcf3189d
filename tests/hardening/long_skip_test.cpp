// A gigabyte of text between two ADIF records (a sparse file: read as zeros, and quickly), which
// the reader passes over: SIGTERM and SIGHUP end the run within 100 ms wherever the pass stands,
// with the header and the first record written and the terminal given back. Ctrl+C is a break,
// which acts at the next printed item: the scan's progress line, drawn every quarter second.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fault_test.h"
#include "proc_state.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uintmax_t textBetween = std::uintmax_t{1} << 30;
const std::string logStart = "Log\r\n<EOH>\r\n<CALL:4>Q1AB <MODE:2>CW <EOR>\r\n";
const std::string lastRecord = "<CALL:4>Q1AB <MODE:3>SSB <EOR>\r\n";

struct Ending {
    const char* name;
    std::function<void(TmuxSession&)> send; // returns once the signal or key is sent
    std::chrono::milliseconds within;
};

class LongSkip : public FaultTest, public ::testing::WithParamInterface<Ending> {
  protected:
    void SetUp() override {
        const std::filesystem::path log = session.workDir() / "log.adi";
        std::ofstream(log, std::ios::binary) << logStart;
        std::filesystem::resize_file(log, logStart.size() + textBetween);
        std::ofstream(log, std::ios::binary | std::ios::app) << lastRecord;
        std::ofstream(session.workDir() / "members.txt", std::ios::binary) << "Q1AB\r\n";
    }
};

TEST_P(LongSkip, EndsTheRunSoonWithTheRecordsWritten) {
    startProgram();
    runDialog("F2", "log.adi", "members.txt", "out.txt");
    const pid_t pid = session.programPid();
    // Well into the text: past the first record, far from the last.
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::bytesRead(pid) > (64 << 20); }, 10s));
    ASSERT_LT(ProcState::bytesRead(pid), static_cast<long long>(textBetween / 2))
        << "the pass is nearly over before the test could send anything";
    GetParam().send(session);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::gone(pid); }, 5s));
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LE(took, GetParam().within)
        << "ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
        << " ms";
    expectBreakEnd();
    EXPECT_EQ(readFile(session.workDir() / "out.txt"), logStart);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LongSkip,
    ::testing::Values(Ending{"SIGTERM", [](TmuxSession& s) { s.signalProgram(SIGTERM); }, 100ms},
                      Ending{"SIGHUP", [](TmuxSession& s) { s.signalProgram(SIGHUP); }, 100ms},
                      Ending{"CtrlC", [](TmuxSession& s) { s.press("C-c"); }, 400ms}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
