#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/mount.h>

#include <gtest/gtest.h>

#include "screens.h"
#include "tmux_session.h"

namespace {

using screens::indent;

const std::string modePrompt = "Select mode [Case sensitive, ENTER if no filter desired]:";

std::string expectedOutput(const std::string& name) {
    return readFile(std::filesystem::path(CALLSIEVE_EXPECTED) / name);
}

// The last row whose text starts with prefix (0-based), or -1.
int rowStarting(const std::vector<std::string>& rows, const std::string& prefix) {
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares the screen left in the terminal after the end (scrolled-out rows included) with the
// expected rows (index 0 is row 1). Handing the terminal back may move the screen up, so the
// rows are found from the expected row numbered anchor.
void expectFinalScreen(const std::vector<std::string>& actual,
                       const std::vector<std::pair<int, std::string>>& expected, int anchor) {
    const std::string& anchorText =
        std::find_if(expected.begin(), expected.end(), [&](const auto& row) {
            return row.first == anchor;
        })->second;
    const int offset = rowStarting(actual, anchorText) - anchor;
    ASSERT_GE(offset, 0) << "not on the screen: " << anchorText;
    for (const auto& [row, text] : expected) {
        ASSERT_LT(row + offset, static_cast<int>(actual.size()));
        EXPECT_EQ(actual[row + offset], text) << "row " << row + 1;
    }
}

class Job : public ::testing::Test {
  protected:
    void SetUp() override {
        session.copyExamples();
        start();
    }

    void start(const TmuxSession::Launch& launch = {}) {
        session.start(launch);
        ASSERT_TRUE(session.waitForRow(13, screens::startScreen()[12])) << "no start screen";
    }

    // Chooses the job with a key name (F1, F2) or a typed character (@, #).
    void choose(const std::string& key) {
        if (key.size() == 1) {
            session.type(key);
        } else {
            session.press(key);
        }
    }

    // Types one answer and Enter, after waiting for its prompt at the given row.
    void answer(int row, const std::string& prompt, const std::string& text) {
        ASSERT_TRUE(session.waitForRow(row, prompt)) << "no prompt at row " << row;
        if (!text.empty()) {
            session.type(text);
        }
        session.press("Enter");
    }

    void runDialog(const std::string& key, const std::string& log, const std::string& list,
                   const std::string& out, const std::string& mode) {
        choose(key);
        answer(16, "Input log filename:", log);
        answer(17, "Input Membership list filename:", list);
        answer(18, "Output filename:", out);
        answer(20, modePrompt, mode);
    }

    void expectCleanEnd(int status) {
        ASSERT_TRUE(session.waitForEnd()) << "the program did not end";
        EXPECT_EQ(session.exitStatus(), status);
        EXPECT_EQ(session.sttyAfter(), session.sttyBefore());
    }

    TmuxSession session;
};

struct CompleteJob {
    const char* key;
    const char* log; // a sample log in examples/
    const char* mode;
    const char* expected; // file under tests/e2e/expected
    const char* label;
    int records; // the records in the expected file
};

std::ostream& operator<<(std::ostream& out, const CompleteJob& job) {
    return out << job.key << " " << job.log << " mode \"" << job.mode << "\"";
}

class CompleteJobs : public Job, public ::testing::WithParamInterface<CompleteJob> {};

TEST_P(CompleteJobs, RunScreenAndOutputFile) {
    const CompleteJob& job = GetParam();
    runDialog(job.key, job.log, "members.txt", "contacts.out", job.mode);
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectCleanEnd(0);

    const std::string expected = expectedOutput(job.expected);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expected);

    std::string bar = expectedOutput("bar.txt");
    bar.pop_back();
    std::string line;
    for (int i = 0; i < 42; ++i) {
        line += "\u2500";
    }
    expectFinalScreen(session.rowsWithHistory(),
                      {{0, "CALLSIEVE v. 1.00"},
                       {8, indent + "Extracting from " + job.log + " to contacts.out"},
                       {9, indent + "\u250c" + line + "\u2510"},
                       {10, indent + bar},
                       {11, indent + "\u2514" + line + "\u2518"},
                       {12, indent + " 0                   50                  100%"},
                       {14, indent + "Number of processed membership records  23"},
                       {15, indent + "Found " + std::to_string(job.records) + " " + job.label +
                                "matching records in " + job.log}},
                      8);

    // Colours: the file names light cyan, the count light red, the bar yellow.
    const TmuxSession::Screen screen = session.capture();
    const int caption = rowStarting(session.rows(), indent + "Extracting");
    ASSERT_GE(caption, 0);
    EXPECT_EQ(screen[caption][9].foreground, screens::lightGrey);
    EXPECT_EQ(screen[caption][25].foreground, screens::lightCyan);
    EXPECT_EQ(screen[caption + 2][9].foreground, screens::lightGrey);
    EXPECT_EQ(screen[caption + 2][20].foreground, screens::yellow);
    EXPECT_EQ(screen[caption + 7][15].foreground, screens::lightRed);
}

INSTANTIATE_TEST_SUITE_P(
    EachMode, CompleteJobs,
    ::testing::Values(CompleteJob{"F1", "log.txt", "CW", "unique-CW.out", "unique ", 17},
                      CompleteJob{"F2", "log.txt", "", "all.out", "", 83},
                      CompleteJob{"@", "log.txt", "", "unique.out", "unique ", 22},
                      CompleteJob{"#", "log.txt", "FT8", "all-FT8.out", "", 24},
                      CompleteJob{"F2", "log.adi", "", "adif-all.out", "", 83},
                      CompleteJob{"F1", "log.adi", "cw", "adif-unique-cw.out", "unique ", 17},
                      CompleteJob{"F2", "log.cbr", "", "cabrillo-all.out", "", 83}),
    [](const auto& info) { return std::string(1, 'A' + static_cast<char>(info.index)); });

// The award jobs: a record per band, per band and mode, the table of the members worked; each
// final screen with its own lines.
struct AwardJob {
    const char* key;
    const char* log;                     // a sample log in examples/
    const char* expected;                // file under tests/e2e/expected
    std::vector<std::string> finalLines; // from the row below the processed count
};

std::ostream& operator<<(std::ostream& out, const AwardJob& job) {
    return out << job.key << " " << job.log;
}

class AwardJobs : public Job, public ::testing::WithParamInterface<AwardJob> {};

TEST_P(AwardJobs, RunScreenAndOutputFile) {
    const AwardJob& job = GetParam();
    runDialog(job.key, job.log, "members.txt", "contacts.out", "");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectCleanEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput(job.expected));
    std::vector<std::pair<int, std::string>> rows = {
        {8, indent + "Extracting from " + job.log + " to contacts.out"},
        {14, indent + "Number of processed membership records  23"}};
    for (std::size_t i = 0; i < job.finalLines.size(); ++i) {
        rows.emplace_back(15 + static_cast<int>(i), indent + job.finalLines[i]);
    }
    rows.emplace_back(15 + static_cast<int>(job.finalLines.size()), "");
    expectFinalScreen(session.rowsWithHistory(), rows, 8);
}

INSTANTIATE_TEST_SUITE_P(
    EachJob, AwardJobs,
    ::testing::Values(
        AwardJob{"$", "log.adi", "adif-per-band.out", {"Found 63 matching records in log.adi"}},
        AwardJob{"F4",
                 "log.cbr",
                 "cabrillo-per-band-mode.out",
                 {"Found 78 matching records in log.cbr"}},
        AwardJob{"F5",
                 "log.adi",
                 "adif-table.out",
                 {"Members worked: 22 of 23", "Members not worked: 1"}}),
    [](const auto& info) { return std::string(1, 'A' + static_cast<char>(info.index)); });

// A roster with membership dates: on ADIF the records outside a member's dates are left out and
// counted on the final screen; on a text log the run screen says that the dates are not applied.
class RosterJob : public Job, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RosterJob, MembershipDatesOnTheFinalScreen) {
    const auto& [log, records] = GetParam();
    std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / "roster.txt",
                               session.workDir() / "roster.txt");
    runDialog("F2", log, "roster.txt", "contacts.out", "");
    expectCleanEnd(0);
    const bool adif = std::string_view(log) == "log.adi";
    expectFinalScreen(
        session.rowsWithHistory(),
        {{8, indent + "Extracting from " + log + " to contacts.out"},
         {14, indent + "Number of processed membership records  8"},
         {15, indent + "Found " + std::to_string(records) + " matching records in " + log},
         {16, adif ? indent + "Left out: 2 records made outside the members' dates" : ""},
         {17, ""},
         {21, adif ? "" : indent + "Membership dates not applied: the log is read as plain text"}},
        8);
}

INSTANTIATE_TEST_SUITE_P(EachLog, RosterJob,
                         ::testing::Values(std::pair{"log.adi", 39}, std::pair{"log.txt", 41}),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Adif" : "Text");
                         });

// A record per band needs the fields of an ADIF or Cabrillo log: on a text log the job ends on
// the error screen, leaving an earlier output as it was.
TEST_F(Job, PerBandOnATextLogShowsTheErrorScreenAndKeepsTheOutput) {
    std::ofstream(session.workDir() / "contacts.out", std::ios::binary) << "an earlier output\r\n";
    runDialog("F3", "log.txt", "members.txt", "contacts.out", "");
    ASSERT_TRUE(session.waitForText("Log without records!"));
    expectCleanEnd(1);
    EXPECT_TRUE(session.waitForText("The log file log.txt is read as plain text"));
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), "an earlier output\r\n");
}

// A log path too long for the caption's row: the caption stays on its row, above a whole box.
TEST_F(Job, ALongLogNameIsShortenedOnTheRunScreen) {
    const std::string folder = "logs-of-the-station/club-award-2024";
    std::filesystem::create_directories(session.workDir() / folder);
    std::filesystem::copy_file(session.workDir() / "log.txt",
                               session.workDir() / folder / "the-station-log.txt");
    runDialog("F2", folder + "/the-station-log.txt", "members.txt", "contacts.out", "");
    expectCleanEnd(0);
    const std::vector<std::string> rows = session.rowsWithHistory();
    const int caption = rowStarting(rows, indent + "Extracting from ");
    ASSERT_GE(caption, 0);
    EXPECT_EQ(rows[caption],
              indent + "Extracting from logs-of-the-statio...he-station-log.txt to contacts.out");
    std::string boxTop = indent + "┌";
    for (int i = 0; i < 42; ++i) {
        boxTop += "─";
    }
    EXPECT_EQ(rows[caption + 1], boxTop + "┐");
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

TEST_F(Job, PromptsStandAtTheirRowsBelowTheMenu) {
    session.press("F2");
    answer(16, "Input log filename:", "log.txt");
    answer(17, "Input Membership list filename:", "members.txt");
    ASSERT_TRUE(session.waitForRow(18, "Output filename:"));
    std::vector<std::string> expected = screens::startScreen();
    expected[15] = "Input log filename: log.txt";
    expected[16] = "Input Membership list filename:  members.txt";
    expected[17] = "Output filename:";
    EXPECT_EQ(session.rows(), expected);
    session.type("contacts.out");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(20, modePrompt));
    EXPECT_EQ(session.rows()[18], "");
    session.press("C-c");
    expectCleanEnd(130);
}

// A folder with a file system of 4 KiB of its own, removed at the end; empty where none can be
// made (tests run without the right to mount).
class SmallDisk {
  public:
    explicit SmallDisk(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directory(folder);
        mounted_ = ::mount("callsieve-test", folder.c_str(), "tmpfs", 0, "size=4k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

struct FailedJob {
    const char* name;
    std::function<void(const std::filesystem::path& workDir)> prepare;
    const char* log;
    const char* list;
    const char* out;
    const char* heading;    // row 1
    const char* cause;      // how row 4 starts
    const char* setup = ""; // shell commands before the program
    bool smallDisk = false; // "small" is a folder on a disk of 4 KiB
};

std::ostream& operator<<(std::ostream& out, const FailedJob& job) {
    return out << job.name;
}

void noFiles(const std::filesystem::path&) {}

void unreadableLog(const std::filesystem::path& dir) {
    std::filesystem::permissions(dir / "log.txt", std::filesystem::perms::none);
}

void readOnlyFolder(const std::filesystem::path& dir) {
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
}

void logWithALongLine(const std::filesystem::path& dir) {
    std::ofstream(dir / "long.txt", std::ios::binary) << "2024-01-02 Q1AB CW\r\n"
                                                      << std::string(40000, 'x') << "\r\n";
}

// A spreadsheet saved as it is: a zip archive, whose first bytes hold zero bytes.
void spreadsheetList(const std::filesystem::path& dir) {
    std::ofstream(dir / "club.xlsx", std::ios::binary)
        << std::string("PK\x03\x04\x14\0\x06\0\x08\0", 10) << "[Content_Types].xml";
}

// A roster in columns, none of which holds calls.
void rosterWithoutCalls(const std::filesystem::path& dir) {
    std::ofstream(dir / "club.csv", std::ios::binary) << "nr;name;city\r\n1;Smith;York\r\n"
                                                      << "2;Jones;Leeds\r\n";
}

// A record of 2 MiB: a NOTES field without its <EOR>'s end in sight.
void adifWithALongRecord(const std::filesystem::path& dir) {
    std::ofstream(dir / "long.adi", std::ios::binary)
        << "<ADIF_VER:5>3.1.4<EOH>\r\n<CALL:4>Q1AB<NOTES:2097152>" << std::string(2097152, 'n')
        << "<EOR>\r\n";
}

// A list of over 2 GB that takes no room on the disk.
void hugeList(const std::filesystem::path& dir) {
    std::ofstream(dir / "huge.txt", std::ios::binary) << "Q1AB\r\n";
    std::filesystem::resize_file(dir / "huge.txt", std::uintmax_t{3} << 30);
}

class FailedJobs : public Job, public ::testing::WithParamInterface<FailedJob> {
  protected:
    void SetUp() override { session.copyExamples(); }
};

// Each kind of failure that a user can bring about on this system, end to end: its heading,
// a row of advice, and the cause from row 4; no input is changed, and an output is created
// only where the failure comes after its open.
TEST_P(FailedJobs, ShowTheErrorScreenOfTheirKind) {
    const FailedJob& job = GetParam();
    const std::filesystem::path dir = session.workDir();
    job.prepare(dir);
    const SmallDisk disk(dir / "small");
    if (job.smallDisk && !disk.mounted()) {
        GTEST_SKIP() << "no right to mount a small disk";
    }
    TmuxSession::Launch launch;
    launch.setup = job.setup;
    start(launch);
    const std::string listBefore = readFile(dir / "members.txt");
    const std::string logBefore = readFile(dir / "log.txt");
    runDialog("F2", job.log, job.list, job.out, "");
    ASSERT_TRUE(session.waitForText(job.heading));
    expectCleanEnd(1);
    const std::vector<std::string> rows = session.rowsWithHistory();
    const int heading = rowStarting(rows, job.heading);
    ASSERT_GE(heading, 0);
    ASSERT_LT(heading + 3, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[heading], job.heading);
    EXPECT_NE(rows[heading + 1], "") << "no advice";
    EXPECT_EQ(rows[heading + 2], "");
    EXPECT_EQ(rows[heading + 3].rfind(job.cause, 0), 0U) << rows[heading + 3];
    EXPECT_EQ(readFile(dir / "members.txt"), listBefore);
    EXPECT_EQ(readFile(dir / "log.txt"), logBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedJobs,
    ::testing::Values(
        FailedJob{"ListIsASpreadsheet", spreadsheetList, "log.txt", "club.xlsx", "contacts.out",
                  "Not a text file!",
                  "Cannot read the membership list club.xlsx: it is not a text file."},
        FailedJob{"RosterWithoutCalls", rosterWithoutCalls, "log.txt", "club.csv", "contacts.out",
                  "No column of calls!",
                  "Cannot read the membership list club.csv: its lines have columns, but no"},
        FailedJob{"MissingList", noFiles, "log.txt", "nolist.txt", "contacts.out",
                  "File not found!",
                  "Cannot open the membership list nolist.txt: there is no such file."},
        FailedJob{"OutputInAMissingFolder", noFiles, "log.txt", "members.txt", "new/contacts.out",
                  "Folder not found!",
                  "Cannot write the output file new/contacts.out: there is no such folder."},
        FailedJob{"EmptyLogName", noFiles, "", "members.txt", "contacts.out", "No file name!",
                  "No name was given for the log file."},
        FailedJob{"StarInTheLogName", noFiles, "*.txt", "members.txt", "contacts.out",
                  "File name not allowed!",
                  "The name *.txt cannot be used for the log file: a name may not hold * or ?."},
        FailedJob{"OutputInAReadOnlyFolder", readOnlyFolder, "log.txt", "members.txt",
                  "ro/contacts.out", "Cannot write the output file!",
                  "Cannot write the output file ro/contacts.out: the folder cannot be written."},
        FailedJob{"UnreadableLog", unreadableLog, "log.txt", "members.txt", "contacts.out",
                  "Cannot read the input file!",
                  "Cannot open the log file log.txt: it may not be read."},
        FailedJob{"LogIsADevice", noFiles, "/dev/null", "members.txt", "contacts.out",
                  "Not a file!", "Cannot open the log file /dev/null: it is a device, not a file."},
        FailedJob{"OutputIsTheLog", noFiles, "log.txt", "members.txt", "log.txt",
                  "Output file not allowed!",
                  "The output file log.txt is the log itself; choose another name."},
        FailedJob{"OutputOnAFullDisk", noFiles, "log.adi", "members.txt", "small/contacts.adi",
                  "Disk full!", "The disk is full: small/contacts.adi holds the ", "", true},
        FailedJob{"OutputAtTheFileSizeLimit", noFiles, "log.adi", "members.txt", "contacts.adi",
                  "Output file too large!",
                  "The output file contacts.adi has reached the largest size allowed: it holds",
                  "ulimit -f 4"},
        FailedJob{"ListOverTwoGigabytes", hugeList, "log.txt", "huge.txt", "contacts.out",
                  "File too large!",
                  "The membership list huge.txt is larger than 2,147,483,647 bytes."},
        FailedJob{"LongLogLine", logWithALongLine, "long.txt", "members.txt", "contacts.out",
                  "Line too long!", "Line 2 of long.txt is longer than 32,750 bytes."},
        FailedJob{"LongAdifRecord", adifWithALongRecord, "long.adi", "members.txt", "contacts.adi",
                  "Record too long!", "The record on line 2 of long.adi is"}),
    [](const auto& info) { return std::string(info.param.name); });

// The log given as the list: every member is a whole log line, too long for the Processing line,
// and the final screen still holds each line on its row, the count's row blanked after it.
TEST_F(Job, TheLogGivenAsTheListLeavesEachLineOnItsRow) {
    runDialog("F2", "log.txt", "log.txt", "contacts.out", "");
    expectCleanEnd(0);
    const std::vector<std::string> rows = session.rowsWithHistory();
    const int count = rowStarting(rows, indent + "Number of processed membership records");
    ASSERT_GE(count, 1);
    ASSERT_LT(count + 3, static_cast<int>(rows.size()));
    const std::string log = readFile(session.workDir() / "log.txt");
    EXPECT_EQ(rows[count], indent + "Number of processed membership records  " +
                               std::to_string(std::count(log.begin(), log.end(), '\n')));
    EXPECT_EQ(rows[count - 1], "");
    EXPECT_EQ(rows[count + 1].rfind(indent + "Found ", 0), 0U) << rows[count + 1];
    EXPECT_TRUE(rows[count + 1].ends_with(" matching records in log.txt")) << rows[count + 1];
    EXPECT_EQ(rows[count + 2], "");
}

// A roster: the run screen says how it was read, above the caption, and stays so to the end.
TEST_F(Job, ARosterIsReadByItsColumns) {
    std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / "roster.txt",
                               session.workDir() / "roster.txt");
    runDialog("F2", "log.txt", "roster.txt", "contacts.out", "");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectCleanEnd(0);
    const std::vector<std::string> rows = session.rowsWithHistory();
    const int caption = rowStarting(rows, indent + "Extracting from log.txt");
    ASSERT_GE(caption, 2);
    EXPECT_EQ(rows[caption - 2],
              indent + "List: 8 members in columns (call, number, other calls, dates)");
    EXPECT_NE(rowStarting(rows, indent + "Number of processed membership records  8"), -1);
}

// A run that finds nothing says why it may have found nothing, below the final count.
TEST_F(Job, ARunThatFindsNothingSaysTheLikeliestReason) {
    std::ofstream(session.workDir() / "lower.txt", std::ios::binary) << "q5jg\r\nq3wdm\r\n";
    runDialog("F2", "log.txt", "lower.txt", "contacts.out", "");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectCleanEnd(0);
    const std::vector<std::string> rows = session.rowsWithHistory();
    const int found = rowStarting(rows, indent + "Found 0 matching records in log.txt");
    ASSERT_GE(found, 0);
    ASSERT_LT(found + 1, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[found + 1],
              indent + "Every list call is in lower case, and a plain text log matches exactly.");
}

TEST_F(Job, AnswersAreEditedAndCut) {
    session.press("F1");
    // Leading blanks are dropped.
    answer(16, "Input log filename:", "   log.txt");
    // Backspace erases the last characters typed.
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:"));
    session.type("membxrs");
    for (int i = 0; i < 3; ++i) {
        session.press("BSpace");
    }
    session.type("ers.txt");
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:  members.txt"));
    session.press("Enter");
    // A name between double quotes may hold a comma; the quotes are not part of it.
    answer(18, "Output filename:", "\"my, contacts.out\" ignored");
    // ESC erases everything typed so far; a comma ends the answer.
    ASSERT_TRUE(session.waitForRow(20, modePrompt));
    session.type("SSB");
    ASSERT_TRUE(session.waitForRow(20, modePrompt + " SSB"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForRow(20, modePrompt));
    session.type("CW,FT8");
    session.press("Enter");
    ASSERT_TRUE(session.waitForText("Number of processed membership records"));
    expectCleanEnd(0);
    EXPECT_EQ(readFile(session.workDir() / "my, contacts.out"), expectedOutput("unique-CW.out"));
    EXPECT_TRUE(session.waitForText("Extracting from log.txt to my, contacts.out"));
}

// callsieve LOG: the dialog's first answer starts with the name typed.
TEST(JobWithLogArgument, TheFirstAnswerStartsWithTheNameTyped) {
    TmuxSession session;
    session.copyExamples();
    TmuxSession::Launch launch;
    launch.arguments = {"log.txt"};
    session.start(launch);
    ASSERT_TRUE(session.waitForRow(13, screens::startScreen()[12])) << "no start screen";
    session.press("F2");
    ASSERT_TRUE(session.waitForRow(16, "Input log filename: log.txt"));
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:"));
    session.type("members.txt");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(18, "Output filename:"));
    session.type("contacts.out");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(20, modePrompt));
    session.press("Enter");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

TEST_F(Job, CtrlCWhileTypingEndsAtOnce) {
    session.press("F2");
    answer(16, "Input log filename:", "log.txt");
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:"));
    session.type("memb");
    ASSERT_TRUE(session.waitForRow(17, "Input Membership list filename:  memb"));
    session.press("C-c");
    expectCleanEnd(130);
    const std::vector<std::string> rows = session.rowsWithHistory();
    EXPECT_EQ(rowStarting(rows, "File not found!"), -1) << "a break showed the error screen";
    EXPECT_GE(rowStarting(rows, "Input Membership list filename:  memb"), 0);
    EXPECT_FALSE(std::filesystem::exists(session.workDir() / "contacts.out"));
}

} // namespace
