// Bad input: binary files as log or list, lines far over the length limit, and typed answers
// longer than the line entry keeps.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fault_test.h"
#include "reference_rules.h"

namespace {

namespace fs = std::filesystem;

std::string sample(const std::string& name) {
    return readFile(fs::path(CALLSIEVE_EXAMPLES) / name);
}

// Random bytes, every value but the zero byte (which makes a file no text) and the end-of-data
// mark.
std::string randomBytes(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> byte(1, 253);
    std::string bytes;
    while (bytes.size() < count) {
        const int value = byte(random);
        bytes += static_cast<char>(value < 26 ? value : value + 1);
    }
    return bytes;
}

// The sample log with random bytes before each of its lines.
std::string logInRandomBytes() {
    std::mt19937 random(1);
    std::uniform_int_distribution<std::size_t> length(0, 200);
    std::string log;
    for (const std::string& line : Reference::cutLines(sample("log.txt")).lines) {
        log += randomBytes(random, length(random)) + line + "\r\n";
    }
    return log;
}

std::string randomList() {
    std::mt19937 random(2);
    return randomBytes(random, 3000) + "\r\n" + sample("members.txt");
}

// The sample log with text inserted after its first lines.
std::string logWith(const std::string& text) {
    const std::string log = sample("log.txt");
    const std::size_t at = log.find("\r\n", 3000) + 2;
    return log.substr(0, at) + text + log.substr(at);
}

struct BinaryCase {
    const char* name;
    std::string log;
    std::string list;
    bool uniqueOnly;
    const char* heading = "Line too long!"; // of the error screen, where the reference fails
};

void PrintTo(const BinaryCase& c, std::ostream* out) {
    *out << c.name;
}

class BinaryFiles : public FaultTest, public ::testing::WithParamInterface<BinaryCase> {};

// The outcome the plain reference gives: the error screen where it fails, else the final count;
// in both cases its output, byte for byte.
TEST_P(BinaryFiles, ErrorScreenOrTheCorrectResult) {
    const BinaryCase& c = GetParam();
    std::ofstream(session.workDir() / "log.bin", std::ios::binary) << c.log;
    std::ofstream(session.workDir() / "list.bin", std::ios::binary) << c.list;
    const Reference::Run expected = Reference::extract(c.log, c.list, "", c.uniqueOnly);
    startProgram();
    runDialog(c.uniqueOnly ? "F1" : "F2", "log.bin", "list.bin", "out.txt");
    if (expected.failed) {
        expectErrorScreenEnd(c.heading);
    } else {
        ASSERT_TRUE(session.waitForEnd());
        EXPECT_EQ(session.exitStatus(), 0);
        EXPECT_TRUE(session.waitForText("Number of processed membership records  " +
                                        std::to_string(expected.listLinesRead)));
    }
    EXPECT_EQ(readFile(session.workDir() / "out.txt"), expected.output);
}

const std::string overLimit(40000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryFiles,
    ::testing::Values(
        BinaryCase{"LogOfZeros", std::string(100000, '\0'), sample("members.txt"), false,
                   "Not a text file!"},
        BinaryCase{"ListOfZeros", sample("log.txt"), std::string(50000, '\0'), false,
                   "Not a text file!"},
        BinaryCase{"LogOfASpreadsheet",
                   std::string("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml",
                   sample("members.txt"), false, "Not a text file!"},
        BinaryCase{"LogInRandomBytes", logInRandomBytes(), sample("members.txt"), false},
        BinaryCase{"ListOfRandomBytes", sample("log.txt"), randomList(), true},
        BinaryCase{"LongLineInTheLog", logWith(overLimit + "\r\n"), sample("members.txt"), false},
        // Members with a record before the long line never read it; the first without does.
        BinaryCase{"LongLineInTheLogUnique", logWith(overLimit + "\r\n"), sample("members.txt"),
                   true},
        BinaryCase{"LongLineInTheList", sample("log.txt"),
                   "Q1AAA\r\n" + overLimit + "\r\nQ1AAB\r\n", false},
        BinaryCase{"EndOfDataMarkInTheLog", logWith("\x1a"), sample("members.txt"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed answers past 255 characters wrap across rows; the line entry keeps 255, which Backspace
// and ESC erase again, across rows.
TEST_F(FaultTest, LongAnswersWrapAreCutAt255AndAreErasedAgain) {
    session.copyExamples();
    startProgram();
    session.press("F2");
    ASSERT_TRUE(session.waitForText("Input log filename:"));
    const std::string prompt = "Input log filename: ";
    session.type(std::string(300, 'a'));
    ASSERT_TRUE(session.waitForRow(19, std::string(35, 'a'))); // 20 + 255 = 3 rows and 35
    EXPECT_EQ(session.rows()[15], prompt + std::string(60, 'a'));
    EXPECT_EQ(session.rows()[16], std::string(80, 'a'));
    EXPECT_EQ(session.rows()[17], std::string(80, 'a'));
    for (int i = 0; i < 5; ++i) {
        session.press("BSpace");
    }
    ASSERT_TRUE(session.waitForRow(19, std::string(30, 'a')));
    session.press("Escape");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename:"));
    for (int row = 17; row <= 19; ++row) {
        EXPECT_EQ(session.rows()[row - 1], "") << "row " << row;
    }
    session.type(std::string(65, 'b'));
    ASSERT_TRUE(session.waitForRow(17, "bbbbb"));
    for (int i = 0; i < 10; ++i) {
        session.press("BSpace");
    }
    ASSERT_TRUE(session.waitForRow(17, ""));
    EXPECT_EQ(session.rows()[15], prompt + std::string(55, 'b'));
    session.press("Escape");
    // Typed at once after ESC, a letter would come as Alt with the letter.
    ASSERT_TRUE(session.waitForRow(16, "Input log filename:"));
    session.type("log.txt");
    session.press("Enter");
    answer("Input Membership list filename:", "members.txt");
    // A long output name is cut to its first 255 bytes, a name the file system takes.
    answer("Output filename:", std::string(300, 'o'));
    answer("Select mode [Case sensitive, ENTER if no filter desired]:", "");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(readFile(session.workDir() / std::string(255, 'o')),
              readFile(fs::path(CALLSIEVE_EXPECTED) / "all.out"));
}

} // namespace
