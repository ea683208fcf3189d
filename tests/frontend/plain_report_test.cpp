#include "frontend/plain_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extract/extraction_run.h"
#include "temp_dir.h"

namespace {

struct TextCase {
    std::uint64_t membersDone;
    float expectedMembers;
    std::uint64_t linesWritten;
    const char* text;
    std::optional<std::uint64_t> known = std::nullopt;
};

TEST(ProgressText, MembersEstimatePercentageAndRecords) {
    const std::vector<TextCase> cases = {
        {1, 40.0F, 0, "member 1 of about 40 (0%), 0 records found"},
        {21, 40.0F, 83, "member 21 of about 40 (50%), 83 records found"},
        {3, 3.14F, 1, "member 3 of about 4 (50%), 1 record found"},
        // Past the estimate: the count is the total, and the run is not done until it ends.
        {45, 40.0F, 7, "member 45 of about 45 (97%), 7 records found"},
        {1000, 10.0F, 7, "member 1000 of about 1000 (99%), 7 records found"},
        {1, 0.0F, 0, "member 1 of about 1 (0%), 0 records found"},
        // A roster's members are known: its number stands, whatever the estimate.
        {3, 5.06F, 10, "member 3 of 4 (50%), 10 records found", 4},
        {4, 5.06F, 10, "member 4 of 4 (75%), 10 records found", 4},
    };
    for (const TextCase& c : cases) {
        const std::string found = foundSoFar({.linesWritten = c.linesWritten}, JobKind::allRecords);
        EXPECT_EQ(progressText(c.membersDone, c.expectedMembers, found, c.known), c.text);
    }
}

// The table counts the members worked, in the words of its final lines.
TEST(FoundSoFar, RecordsFoundOrForTheTableMembersWorked) {
    const struct {
        RunCount soFar;
        JobKind kind;
        const char* text;
    } cases[] = {
        {{.linesWritten = 1, .membersWorked = 1}, JobKind::unique, "1 record found"},
        {{.linesWritten = 12, .membersWorked = 3}, JobKind::perBand, "12 records found"},
        {{.linesWritten = 0, .membersWorked = 0}, JobKind::summary, "0 members worked"},
        {{.linesWritten = 0, .membersWorked = 1}, JobKind::summary, "1 member worked"},
        {{.linesWritten = 0, .membersWorked = 17}, JobKind::summary, "17 members worked"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundSoFar(c.soFar, c.kind), c.text);
    }
}

// A report on a clock of its own, writing what it draws down.
class Report : public ::testing::Test {
  protected:
    std::int64_t now = 1000;
    std::vector<std::string> written;
    ExtractionJob job;

    PlainReport report(bool withProgress) {
        return PlainReport(job,
                           withProgress ? PlainReport::Writer([this](std::string_view text) {
                               written.emplace_back(text);
                           })
                                        : nullptr,
                           [this] { return now; });
    }
};

TEST_F(Report, RedrawsAtMostTenTimesASecondAndErasesTheWidestLine) {
    PlainReport plain = report(true);
    plain.runStarted("log.txt", "out.txt");
    for (std::uint64_t member = 1; member <= 200; ++member) {
        plain.memberTaken("Q1AB", {.linesWritten = member * 100});
        plain.memberCounted(member, 200.0F);
        plain.heartbeat();
        now += 10;
    }
    // Two seconds: a draw at the start and one at each tenth of a second after it.
    ASSERT_EQ(written.size(), 20U);
    EXPECT_EQ(written.front(), "\rmember 1 of about 200 (0%), 100 records found");
    EXPECT_EQ(written[1], "\rmember 11 of about 200 (5%), 1100 records found");
    plain.runFinished({200, 20000});
    const std::size_t widest =
        std::string("member 191 of about 200 (95%), 19100 records found").size();
    EXPECT_EQ(written.back(), "\r" + std::string(widest, ' ') + "\r");
    EXPECT_EQ(plain.finalLines(),
              (std::vector<std::string>{"Number of processed membership records 200",
                                        "Found 20000 matching records in log.txt"}));
}

TEST_F(Report, AShorterLineBlanksTheTailOfTheLongerOne) {
    PlainReport plain = report(true);
    plain.runStarted("log.txt", "out.txt");
    plain.memberTaken("Q1AB", {});
    plain.memberCounted(1, 200.0F);
    now += 100;
    plain.memberTaken("Q1AC", {.linesWritten = 1}); // "1 record" is shorter than "0 records"
    plain.memberCounted(2, 200.0F);
    ASSERT_EQ(written.size(), 2U);
    EXPECT_EQ(written[1], "\rmember 2 of about 200 (0%), 1 record found ");
}

// A long scan tells how far it has read until the next member is taken.
TEST_F(Report, AScanInWorkTellsHowFarItHasRead) {
    PlainReport plain = report(true);
    plain.runStarted("log.txt", "out.txt");
    plain.memberTaken("Q1AB", {});
    plain.memberCounted(1, 40.0F);
    now += 100;
    plain.scanAdvanced(29, 452, 1000);
    plain.heartbeat();
    now += 100;
    plain.memberTaken("Q1AC", {.linesWritten = 3});
    plain.memberCounted(2, 40.0F);
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[1], "\rmember 1 of about 40 (0%), 0 records found; Reading the log: 45.2%");
    EXPECT_TRUE(written[2].starts_with("\rmember 2 of about 40 (2%), 3 records found  "))
        << written[2];
}

// A line that wrapped on an 80-column terminal could not be drawn over: each redraw would leave
// a row behind. The scan's part names no members, and a line still too wide loses its end.
TEST_F(Report, TheLineNeverWrapsOnAnEightyColumnTerminal) {
    PlainReport plain = report(true);
    plain.membersKnown({200023, {"call"}, 0});
    plain.runStarted("log.adi", "out.adi");
    plain.memberTaken("Q1AB", {.linesWritten = 1234567});
    plain.memberCounted(131073, 0.0F);
    now += 100;
    plain.scanAdvanced(68951, 242, 1000);
    plain.heartbeat();
    now += 100;
    plain.memberTaken("Q1AC", {.linesWritten = 123456789012345});
    plain.memberCounted(131074, 0.0F);
    now += 100;
    plain.scanAdvanced(68951, 500, 1000);
    plain.heartbeat();
    plain.runFinished({200023, 123456789012345});
    ASSERT_EQ(written.size(), 5U);
    EXPECT_EQ(written[1],
              "\rmember 131073 of 200023 (65%), 1234567 records found; Reading the log: 24.2%");
    for (const std::string& line : written) {
        EXPECT_LE(line.size(), 1 + 79 + 1) << line; // the carriage returns around it
    }
    EXPECT_EQ(written.back(), "\r" + std::string(79, ' ') + "\r");
}

TEST_F(Report, WithoutAWriterNothingIsDrawnOrErased) {
    job.kind = JobKind::unique;
    PlainReport plain = report(false);
    plain.runStarted("my log.adi", "out.adi");
    plain.memberTaken("Q1AB", {});
    plain.memberCounted(1, 1.0F);
    plain.heartbeat();
    plain.runFinished({1, 1});
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(plain.finalLines(),
              (std::vector<std::string>{"Number of processed membership records 1",
                                        "Found 1 unique matching records in my log.adi"}));
}

// The whole line, however long the system's words: nothing cuts it here.
TEST_F(Report, ARunWithoutAScratchFileSaysWhyItTookLonger) {
    FileCause cause;
    cause.role = FileRole::scratch;
    cause.problem = FileProblem::other;
    cause.systemReason = std::string(100, 'r');
    PlainReport plain = report(false);
    plain.runStarted("log.txt", "out.txt");
    plain.runFinished({.listLinesRead = 2, .linesWritten = 5, .scratchFailure = cause});
    EXPECT_EQ(plain.finalLines(),
              (std::vector<std::string>{
                  "Number of processed membership records 2", "Found 5 matching records in log.txt",
                  "Took longer without a temporary file: " + cause.systemReason + "."}));
}

TEST_F(Report, AnEmptyListHasNoFoundLine) {
    PlainReport plain = report(true);
    plain.runStarted("log.txt", "out.txt");
    plain.runFinished({0, 0});
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(plain.finalLines(),
              (std::vector<std::string>{"Number of processed membership records 0"}));
}

// The table writes no records: its progress line counts the members worked so far, as its final
// lines do.
TEST_F(Report, TheTablesProgressLineCountsTheMembersWorked) {
    const TempDir dir;
    job.logName = dir.write("log.txt", "Q1AB 599\r\nQ3EF 599\r\nQ1AB 579\r\n");
    job.listName = dir.write("list.txt", "Q1AB\r\nQ2CD\r\nQ3EF\r\n");
    job.outName = dir.path("out.txt");
    job.kind = JobKind::summary;
    PlainReport plain(
        job, [this](std::string_view text) { written.emplace_back(text); },
        [this] { return now += 100; }); // every report is due for a redraw
    runExtraction(job, &plain);
    std::vector<std::string> lines; // each line drawn, once, without its blanks and scan part
    for (std::string text : written) {
        text = text.substr(0, text.find(';'));
        text.erase(text.find_last_not_of(" \r") + 1);
        if (!text.empty() && (lines.empty() || lines.back() != text)) {
            lines.push_back(text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"\rmember 1 of about 3 (0%), 0 members worked",
                                               "\rmember 2 of about 3 (33%), 1 member worked",
                                               "\rmember 3 of about 3 (66%), 1 member worked"}));
    EXPECT_EQ(plain.finalLines(),
              (std::vector<std::string>{"Number of processed membership records 3",
                                        "Members worked: 2 of 3", "Members not worked: 1"}));
}

} // namespace
