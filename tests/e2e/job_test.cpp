#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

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
        session.start();
        ASSERT_TRUE(session.waitForRow(10, screens::startScreen()[9])) << "no start screen";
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
        answer(13, "Input log filename:", log);
        answer(14, "Input Membership list filename:", list);
        answer(15, "Output filename:", out);
        answer(17, modePrompt, mode);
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
    answer(13, "Input log filename:", "log.txt");
    answer(14, "Input Membership list filename:", "members.txt");
    ASSERT_TRUE(session.waitForRow(15, "Output filename:"));
    std::vector<std::string> expected = screens::startScreen();
    expected[12] = "Input log filename: log.txt";
    expected[13] = "Input Membership list filename:  members.txt";
    expected[14] = "Output filename:";
    EXPECT_EQ(session.rows(), expected);
    session.type("contacts.out");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(17, modePrompt));
    EXPECT_EQ(session.rows()[15], "");
    session.press("C-c");
    expectCleanEnd(130);
}

struct FailedJob {
    const char* name;
    const char* log;
    const char* list;
    const char* out;
    const char* cause; // row 4
};

std::ostream& operator<<(std::ostream& out, const FailedJob& job) {
    return out << job.name;
}

class FailedJobs : public Job, public ::testing::WithParamInterface<FailedJob> {};

TEST_P(FailedJobs, ShowTheErrorScreen) {
    const FailedJob& job = GetParam();
    const std::string listBefore = readFile(session.workDir() / "members.txt");
    const std::string logBefore = readFile(session.workDir() / "log.txt");
    runDialog("F2", job.log, job.list, job.out, "");
    ASSERT_TRUE(session.waitForText("File not found!"));
    expectCleanEnd(1);
    expectFinalScreen(session.rowsWithHistory(),
                      {{0, "File not found!"},
                       {1, "Input files must be in same directory with this program."},
                       {2, ""},
                       {3, job.cause},
                       {4, ""}},
                      0);
    EXPECT_EQ(readFile(session.workDir() / "members.txt"), listBefore);
    EXPECT_EQ(readFile(session.workDir() / "log.txt"), logBefore);
    // Every file is opened before the output is created.
    if (job.out != std::string("members.txt") && job.out != std::string("log.txt")) {
        EXPECT_FALSE(std::filesystem::exists(session.workDir() / job.out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedJobs,
    ::testing::Values(
        FailedJob{"MissingList", "log.txt", "nolist.txt", "contacts.out",
                  "Cannot open the membership list nolist.txt: there is no such file."},
        FailedJob{"MissingLog", "nolog.txt", "members.txt", "contacts.out",
                  "Cannot open the log file nolog.txt: there is no such file."},
        FailedJob{"OutputIsTheList", "log.txt", "members.txt", "members.txt",
                  "The output file members.txt is the membership list itself; choose another "
                  "name."},
        FailedJob{"OutputIsTheLog", "log.txt", "members.txt", "log.txt",
                  "The output file log.txt is the log itself; choose another name."},
        FailedJob{"EmptyLogName", "", "members.txt", "contacts.out",
                  "No name was given for the log file."},
        FailedJob{"OutputInAMissingFolder", "log.txt", "members.txt", "new/contacts.out",
                  "Cannot write the output file new/contacts.out: there is no such folder."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Job, AnswersAreEditedAndCut) {
    session.press("F1");
    // Leading blanks are dropped.
    answer(13, "Input log filename:", "   log.txt");
    // Backspace erases the last characters typed.
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:"));
    session.type("membxrs");
    for (int i = 0; i < 3; ++i) {
        session.press("BSpace");
    }
    session.type("ers.txt");
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:  members.txt"));
    session.press("Enter");
    // A name between double quotes may hold a comma; the quotes are not part of it.
    answer(15, "Output filename:", "\"my, contacts.out\" ignored");
    // ESC erases everything typed so far; a comma ends the answer.
    ASSERT_TRUE(session.waitForRow(17, modePrompt));
    session.type("SSB");
    ASSERT_TRUE(session.waitForRow(17, modePrompt + " SSB"));
    session.press("Escape");
    ASSERT_TRUE(session.waitForRow(17, modePrompt));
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
    ASSERT_TRUE(session.waitForRow(10, screens::startScreen()[9])) << "no start screen";
    session.press("F2");
    ASSERT_TRUE(session.waitForRow(13, "Input log filename: log.txt"));
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:"));
    session.type("members.txt");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(15, "Output filename:"));
    session.type("contacts.out");
    session.press("Enter");
    ASSERT_TRUE(session.waitForRow(17, modePrompt));
    session.press("Enter");
    ASSERT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(readFile(session.workDir() / "contacts.out"), expectedOutput("all.out"));
}

TEST_F(Job, CtrlCWhileTypingEndsAtOnce) {
    session.press("F2");
    answer(13, "Input log filename:", "log.txt");
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:"));
    session.type("memb");
    ASSERT_TRUE(session.waitForRow(14, "Input Membership list filename:  memb"));
    session.press("C-c");
    expectCleanEnd(130);
    const std::vector<std::string> rows = session.rowsWithHistory();
    EXPECT_EQ(rowStarting(rows, "File not found!"), -1) << "a break showed the error screen";
    EXPECT_GE(rowStarting(rows, "Input Membership list filename:  memb"), 0);
    EXPECT_FALSE(std::filesystem::exists(session.workDir() / "contacts.out"));
}

} // namespace
