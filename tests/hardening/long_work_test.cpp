// Long work: one member's scan, a group scan and the replay of a member's kept lines, each long
// because every log line is a record to write. During each the screen shows the member and its
// count, and SIGTERM, SIGHUP, SIGQUIT or a lost terminal end the run within 200 ms, with whole
// lines in the output, the terminal given back and the last screen complete.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fault_test.h"
#include "proc_state.h"

namespace {

using namespace std::chrono_literals;

const std::string indent(9, ' ');

// Every log line holds both calls, numbered so that no two lines are alike. The second member's
// lines (with their lengths) stay well within what a group keeps for its replay.
constexpr int logLines = 600000;
const std::string firstCall = "Q1AAA";
const std::string secondCall = "Q2BBB";
// Members without records between the two: their reports come in quick succession, so that the
// output pacing holds the second member's back.
constexpr int membersBetween = 2000;

std::string makeLog() {
    std::string log;
    for (int n = 0; n < logLines; ++n) {
        log += std::to_string(1000000 + n) + " " + firstCall + " " + secondCall + "\r\n";
    }
    return log;
}

enum class Phase { memberScan, groupScan, replay };

struct Fault {
    const char* name;
    int signal; // 0: the terminal goes away (its pane killed, the shell surviving)
};

struct Case {
    Phase phase;
    Fault fault;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.fault.name;
}

class LongWork : public FaultTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        const std::string log = makeLog();
        std::string list = firstCall + "\r\n";
        if (GetParam().phase != Phase::memberScan) {
            for (int i = 0; i < membersBetween; ++i) {
                list += "R" + std::to_string(1000000 + i) + "\r\n";
            }
            list += secondCall + "\r\n";
        }
        std::ofstream(session.workDir() / "log.txt", std::ios::binary) << log;
        std::ofstream(session.workDir() / "members.txt", std::ios::binary) << list;
        logBytes = log.size();
        expected = GetParam().phase == Phase::memberScan ? log : log + log;
    }

    std::string output() const { return readFile(session.workDir() / "out.txt"); }

    // The run screen with the member's Processing and Found lines, wherever the end of the
    // program has scrolled it.
    bool showsMember(const std::string& member, int found) const {
        const std::vector<std::string> rows = session.rowsWithHistory();
        std::size_t title = rows.size();
        while (title > 0 && rows[title - 1] != "CALLSIEVE v. 1.00") {
            --title;
        }
        auto row = [&](std::size_t n) {
            return title + n <= rows.size() ? rows[title + n - 2] : "";
        };
        return title > 0 && row(9) == indent + "Extracting from log.txt to out.txt" &&
               row(13) == indent + " 0                   50                  100%" &&
               row(15) == indent + "Processing: " + member &&
               row(16) ==
                   indent + "Found " + std::to_string(found) + " matching records in log.txt";
    }

    std::size_t logBytes = 0;
    std::string expected;
};

TEST_P(LongWork, ShowsTheMemberAndEndsWithin200msKeepingWholeLines) {
    const Case& c = GetParam();
    TmuxSession::Launch launch;
    if (c.fault.signal == 0) {
        launch.setup = "trap '' HUP"; // only the lost terminal tells the program
    }
    startProgram(launch);
    runDialog("F2", "log.txt", "members.txt", "out.txt");
    // A quarter into the phase: long past the member's Processing line.
    const bool replay = c.phase == Phase::replay;
    const std::size_t phaseStart = replay ? logBytes : 0;
    ASSERT_TRUE(waitForBytes("out.txt", phaseStart + logBytes / 4));
    const std::string member = replay ? secondCall : firstCall;
    const int found = replay ? logLines : 0;
    EXPECT_TRUE(showsMember(member, found)) << "the screen does not show " << member;

    const pid_t pid = session.programPid();
    const auto sent = std::chrono::steady_clock::now();
    if (c.fault.signal != 0) {
        session.signalProgram(c.fault.signal);
    } else {
        session.killPane();
    }
    ASSERT_TRUE(ProcState::waitUntil([&] { return ProcState::gone(pid); }, 2s));
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LE(took, 200ms) << "ended after "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                           << " ms";

    const std::string out = output();
    EXPECT_TRUE(wholeLinesOf(out, expected));
    EXPECT_GT(out.size(), phaseStart) << "ended before the phase";
    EXPECT_LT(out.size(), phaseStart + logBytes) << "ended after the phase";
    if (c.fault.signal != 0) {
        expectBreakEnd();
        EXPECT_TRUE(showsMember(member, found)) << "the last screen is not complete";
    }
}

const Fault faults[] = {
    {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"TerminalLost", 0}};

std::vector<Case> casesIn(Phase phase) {
    std::vector<Case> cases;
    for (const Fault& fault : faults) {
        cases.push_back({phase, fault});
    }
    return cases;
}

auto caseName = [](const auto& info) { return std::string(info.param.fault.name); };

INSTANTIATE_TEST_SUITE_P(MemberScan, LongWork, ::testing::ValuesIn(casesIn(Phase::memberScan)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(GroupScan, LongWork, ::testing::ValuesIn(casesIn(Phase::groupScan)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Replay, LongWork, ::testing::ValuesIn(casesIn(Phase::replay)), caseName);

} // namespace
