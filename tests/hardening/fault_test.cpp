#include "fault_test.h"

#include <fstream>
#include <string_view>
#include <thread>

namespace {

constexpr int members = 6000;
constexpr int recordsPerMember = 16;
// Between two members with records, list entries without any make the run long (each costs a
// pass of its own), and the output grows all along.
constexpr int entriesPerMember = 35;

// Log line number n records a contact with member n % members. Lines have one length, so that
// line n starts at n * lineLength.
constexpr std::string_view lineTemplate = "000000 2023-05-01 1200 14.025 CW Q0AAA 599 599\r\n";
constexpr std::size_t lineLength = lineTemplate.size();
constexpr std::size_t callAt = lineTemplate.find("Q0AAA");

// Q, a digit and three letters: distinct for every index below 175,760, all of one length, so
// that no callsign holds another.
void putCallsign(char* at, int index) {
    at[0] = 'Q';
    at[1] = static_cast<char>('0' + index % 10);
    for (int rest = index / 10, i = 2; i < 5; ++i, rest /= 26) {
        at[i] = static_cast<char>('A' + rest % 26);
    }
}

std::string makeLog() {
    std::string log;
    log.reserve(members * recordsPerMember * lineLength);
    for (int n = 0; n < members * recordsPerMember; ++n) {
        log += lineTemplate;
        char* line = log.data() + log.size() - lineLength;
        for (int digit = 5, rest = n; digit >= 0; --digit, rest /= 10) {
            line[digit] = static_cast<char>('0' + rest % 10);
        }
        putCallsign(line + callAt, n % members);
    }
    return log;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

void FaultTest::startProgram(const TmuxSession::Launch& launch) {
    session.start(launch);
    ASSERT_TRUE(session.waitForText("[F10] - help")) << "no start screen";
}

void FaultTest::answer(const std::string& prompt, const std::string& text) {
    ASSERT_TRUE(session.waitForText(prompt)) << "no prompt " << prompt;
    if (!text.empty()) {
        session.type(text);
    }
    session.press("Enter");
}

void FaultTest::runDialog(const std::string& key, const std::string& log, const std::string& list,
                          const std::string& out, const std::string& mode) {
    session.press(key);
    answer("Input log filename:", log);
    answer("Input Membership list filename:", list);
    answer("Output filename:", out);
    answer("Select mode [Case sensitive, ENTER if no filter desired]:", mode);
}

void FaultTest::expectErrorScreenEnd(const std::string& heading) {
    ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
    EXPECT_EQ(session.exitStatus(), 1);
    EXPECT_TRUE(session.waitForText(heading));
    EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
}

void FaultTest::expectBreakEnd() {
    ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
    EXPECT_EQ(session.exitStatus(), 130);
    EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
    for (const std::string& row : session.rowsWithHistory()) {
        EXPECT_EQ(row.find("File not found!"), std::string::npos) << "a break showed the error";
    }
}

bool FaultTest::waitForBytes(const std::string& name, std::uintmax_t bytes,
                             std::chrono::milliseconds timeout) const {
    const std::filesystem::path path = session.workDir() / name;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size >= bytes) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(entry.path(), dir).string();
        files[name] = entry.is_directory()      ? "<folder>"
                      : entry.is_regular_file() ? readFile(entry.path())
                                                : "<special>";
    }
    return files;
}

::testing::AssertionResult wholeLinesOf(const std::string& output, const std::string& expected) {
    if (output.size() > expected.size() || expected.compare(0, output.size(), output) != 0) {
        return ::testing::AssertionFailure()
               << "the output (" << output.size() << " bytes) is not the start of the "
               << expected.size() << " bytes the run writes";
    }
    if (!output.empty() && !output.ends_with("\r\n")) {
        return ::testing::AssertionFailure()
               << "the output (" << output.size() << " bytes) ends inside a line";
    }
    return ::testing::AssertionSuccess();
}

LongJob::LongJob(const std::filesystem::path& dir) {
    const std::string log = makeLog();
    std::string list;
    for (int entry = 0; entry < members * entriesPerMember; ++entry) {
        if (entry % entriesPerMember != 0) {
            list += "R" + std::to_string(1000000 + entry) + "\r\n"; // never in the log
            continue;
        }
        const int member = entry / entriesPerMember;
        list += log.substr(member * lineLength + callAt, 5) + "\r\n";
        for (int record = 0; record < recordsPerMember; ++record) {
            expected.append(log, (member + record * members) * lineLength, lineLength);
        }
    }
    writeFile(dir / "log.txt", log);
    writeFile(dir / "members.txt", list);
}
