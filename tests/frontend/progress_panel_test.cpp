#include "frontend/progress_panel.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "extract/extraction_run.h"
#include "temp_dir.h"

#include "console_fixture.h"

namespace {

const std::string indent(9, ' ');

float estimateFor(int listBytes) {
    return static_cast<float>(listBytes) / 7.0F;
}

struct BarCase {
    int listBytes;
    float processedCount;
    int progress;
};

class ProgressValue : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressValue, FloorOfSinglePrecisionQuotientTimes41) {
    const BarCase& c = GetParam();
    EXPECT_EQ(progressValue(c.processedCount, estimateFor(c.listBytes)), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressValue,
    ::testing::Values(
        // Ten lines of seven bytes: steps of four, then past the end of the bar.
        BarCase{70, 2, 8}, BarCase{70, 5, 20}, BarCase{70, 9, 36}, BarCase{70, 10, 41},
        BarCase{70, 11, 41},
        // 2/82 rounds to just below 1/41.
        BarCase{574, 2, 0}, BarCase{574, 3, 1},
        // 39/41 gives 38, not 39.
        BarCase{287, 39, 38}, BarCase{287, 40, 40}, BarCase{287, 41, 41},
        // Exactly one half: under the scale's "50".
        BarCase{294, 21, 20},
        // One line of eight bytes: past the bar from the first member on.
        BarCase{8, 2, 41}, BarCase{8, 1e7F, 41}),
    [](const auto& info) {
        return "List" + std::to_string(info.param.listBytes) + "BytesMember" +
               std::to_string(static_cast<long>(info.param.processedCount));
    });

class Panel : public ConsoleTest {
  protected:
    std::string barRow() const { return TextScreen::rowText(11).substr(9, 44); }
    ExtractionJob job;
    ProgressPanel panel{job};
};

// The bar row from column 10 to 53 with the given columns painted.
std::string barWithPainted(const std::set<int>& columns) {
    std::string row = "\xB3 ";
    for (int column = 12; column <= 51; ++column) {
        row += columns.count(column) ? '\xDB' : '\xB0';
    }
    return row + " \xB3";
}

TEST_F(Panel, RunScreenLayout) {
    panel.runStarted("log.txt", "out.txt");
    EXPECT_EQ(shownRow(1), "CALLSIEVE v. 1.00");
    EXPECT_EQ(colourOf(1, 1, 17), 11);
    for (int row : {4, 5, 6, 7, 8, 14, 15, 16}) {
        EXPECT_EQ(shownRow(row), "") << "row " << row;
    }
    EXPECT_EQ(shownRow(9), indent + "Extracting from log.txt to out.txt");
    EXPECT_EQ(colourOf(9, 10, 25), 7);
    EXPECT_EQ(colourOf(9, 26, 32), 11);
    EXPECT_EQ(colourOf(9, 33, 36), 7);
    EXPECT_EQ(colourOf(9, 37, 43), 11);
    EXPECT_EQ(shownRow(10), indent + "\xDA" + std::string(42, '\xC4') + "\xBF");
    EXPECT_EQ(shownRow(11), indent + barWithPainted({}));
    EXPECT_EQ(shownRow(12), indent + "\xC0" + std::string(42, '\xC4') + "\xD9");
    EXPECT_EQ(shownRow(13), indent + " 0                   50                  100%");
    EXPECT_EQ(colourOf(10, 10, 53), 7);
    EXPECT_EQ(colourOf(13, 10, 54), 7);
}

struct CaptionCase {
    const char* name;
    std::string logName;
    std::string outName;
    std::string caption; // row 9 from column 10
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.name;
}

class Caption : public Panel, public ::testing::WithParamInterface<CaptionCase> {};

// Names too long for the caption's row lose their middle, so that the caption stays on row 9
// and the box below it is whole.
TEST_P(Caption, StaysOnItsRowAboveAWholeBox) {
    const CaptionCase& c = GetParam();
    panel.runStarted(c.logName, c.outName);
    EXPECT_EQ(shownRow(9), indent + c.caption);
    EXPECT_EQ(shownRow(10), indent + "\xDA" + std::string(42, '\xC4') + "\xBF");
    EXPECT_EQ(shownRow(11), indent + barWithPainted({}));
    EXPECT_EQ(shownRow(12), indent + "\xC0" + std::string(42, '\xC4') + "\xD9");
    const std::size_t join = c.caption.find(" to ", 16);
    EXPECT_EQ(colourOf(9, 10, 25), 7);
    EXPECT_EQ(colourOf(9, 26, static_cast<int>(join) + 9), 11);
    EXPECT_EQ(colourOf(9, static_cast<int>(join) + 10, static_cast<int>(join) + 13), 7);
    EXPECT_EQ(colourOf(9, static_cast<int>(join) + 14, 80), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Caption,
    ::testing::Values(
        CaptionCase{"FillingTheRowExactly", std::string(25, 'a'), std::string(26, 'b'),
                    "Extracting from " + std::string(25, 'a') + " to " + std::string(26, 'b')},
        CaptionCase{
            "LongLog", "/home/q1ab/logs/2024/contests/weekend-sprint/station-one/main-log.txt",
            "out.txt", "Extracting from /home/q1ab/logs/2024...tion-one/main-log.txt to out.txt"},
        CaptionCase{"LongOutput", "log.txt",
                    "/home/q1ab/results/2024/club-award/members-worked/contacts.out",
                    "Extracting from log.txt to /home/q1ab/results/2...s-worked/contacts.out"},
        CaptionCase{"BothLong", "/home/q1ab/logs/2024/contests/weekend-sprint/main-log.txt",
                    "/home/q1ab/results/2024/club-award/contacts.out",
                    "Extracting from /home/q1ab/...ain-log.txt to /home/q1ab/...contacts.out"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortenedName, KeepsAFittingNameAndCutsTheMiddleOfALongerOne) {
    EXPECT_EQ(shortenedName("log.txt", 7), "log.txt");
    EXPECT_EQ(shortenedName("log.txt", 80), "log.txt");
    EXPECT_EQ(shortenedName("abcdefghij", 9), "abc...hij");
    EXPECT_EQ(shortenedName("abcdefghij", 8), "ab...hij");
}

TEST_F(Panel, BarKeepsEveryPaintedPairWithGaps) {
    panel.runStarted("l", "o");
    for (std::uint64_t listLinesRead = 1; listLinesRead <= 10; ++listLinesRead) {
        panel.memberCounted(listLinesRead, estimateFor(70));
    }
    EXPECT_EQ(barRow(),
              barWithPainted({19, 20, 23, 24, 27, 28, 31, 32, 35, 36, 39, 40, 43, 44, 47, 48}));
    EXPECT_EQ(TextScreen::cellAt(11, 19).colour, 14);
    EXPECT_EQ(TextScreen::cellAt(11, 21).colour, 7);
    EXPECT_EQ(TextScreen::currentColour(), 14);
}

TEST_F(Panel, LastTwoValuesPaintTheLastTwoCells) {
    panel.runStarted("l", "o");
    panel.memberCounted(39, estimateFor(287)); // 40
    EXPECT_EQ(barRow(), barWithPainted({50, 51}));
    panel.memberCounted(2, estimateFor(574)); // 1
    EXPECT_EQ(barRow(), barWithPainted({12, 13, 50, 51}));
}

TEST_F(Panel, MemberStatusLines) {
    const struct {
        JobKind kind;
        const char* found;
    } cases[] = {{JobKind::unique, "Found 3 unique matching records in log.txt"},
                 {JobKind::allRecords, "Found 3 matching records in log.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        job.kind = c.kind;
        ProgressPanel labelled(job);
        labelled.runStarted("log.txt", "out.txt");
        labelled.memberTaken("Q1AB", {.linesWritten = 3});
        EXPECT_EQ(shownRow(15), indent + "Processing: Q1AB");
        EXPECT_EQ(shownRow(16), indent + c.found);
        EXPECT_EQ(colourOf(15, 10, 21), 7);
        EXPECT_EQ(colourOf(15, 22, 29), 14); // the member and its four spaces
        EXPECT_EQ(colourOf(16, 10, 14), 7);
        EXPECT_EQ(colourOf(16, 15, 17), 12);
        EXPECT_EQ(TextScreen::cellAt(16, 18).colour, 7);
        EXPECT_EQ(TextScreen::currentColour(), 7);
    }
}

TEST_F(Panel, FourSpacesWipeOnlyFourCharactersOfALongerMember) {
    panel.runStarted("log.txt", "out.txt");
    panel.memberTaken("Q1ABCDEF", {});
    panel.memberTaken("Q2X", {});
    EXPECT_EQ(shownRow(15), indent + "Processing: Q2X    F");
}

// A member or a log name too long for its row is cut to the row, and the final count blanks
// what a long member left: nothing runs over into the rows below.
TEST_F(Panel, LinesWithAMemberOrANameStayOnTheirRow) {
    const std::string member = "2024-01-21 1412 Q1AB 14.070 RTTY 579 599 " + std::string(40, 'm');
    const std::string logName = std::string(30, 'l') + "/" + std::string(30, 'l') + "/log.txt";
    panel.runStarted(logName, "out.txt");
    panel.memberTaken(member, {});
    EXPECT_EQ(shownRow(15), indent + "Processing: " + member.substr(0, 59));
    // The name's end, which names the file, stays.
    const std::string found = indent + "Found 0 matching records in " + std::string(20, 'l') +
                              "..." + std::string(12, 'l') + "/log.txt";
    EXPECT_EQ(shownRow(16), found);
    EXPECT_EQ(found.size(), 80U);
    EXPECT_EQ(shownRow(17), "");
    panel.runFinished({1, 3});
    EXPECT_EQ(shownRow(15), indent + "Number of processed membership records  1");
    EXPECT_EQ(shownRow(16), indent + "Found 3 matching records in " + std::string(20, 'l') + "..." +
                                std::string(12, 'l') + "/log.txt");
    EXPECT_EQ(shownRow(17), "");
}

TEST_F(Panel, FinalCountAndFinalFoundLine) {
    job.kind = JobKind::unique;
    ProgressPanel labelled(job);
    labelled.runStarted("log.txt", "out.txt");
    labelled.memberTaken("Q1AB", {});
    labelled.memberTaken("Q2CD", {.linesWritten = 4});
    labelled.runFinished({25, 7});
    EXPECT_EQ(shownRow(15), indent + "Number of processed membership records  25");
    EXPECT_EQ(colourOf(15, 10, 51), 7);
    // The Found line ends on the number of lines written, the last member's included.
    EXPECT_EQ(shownRow(16), indent + "Found 7 unique matching records in log.txt");
    EXPECT_EQ(TextScreen::cellAt(16, 16).colour, 12);
}

// The counts are whole numbers, shown through the number format far past what single precision
// holds exactly (2^24) and past 32 bits. Single precision would hold 16,777,245 as 16,777,244 and
// show it as 1.677724E+7.
TEST_F(Panel, CountsStayExactFarPastSinglePrecision) {
    const struct {
        std::uint64_t count;
        const char* shown;
    } cases[] = {
        {9'999'999, "9999999"}, {16'777'217, "1.677722E+7"}, {16'777'245, "1.677725E+7"},
        {17'000'000, "1.7E+7"}, {5'000'000'001, "5E+9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        panel.runStarted("log.txt", "out.txt");
        panel.memberTaken("Q1AB", {.linesWritten = c.count});
        EXPECT_EQ(shownRow(16), indent + "Found " + c.shown + " matching records in log.txt");
        panel.runFinished({c.count, c.count});
        EXPECT_EQ(shownRow(15), indent + "Number of processed membership records  " + c.shown);
    }
}

// A run that went without a scratch file says why, once, in one line below the counts; a long
// reason in the system's words is cut at the screen's edge.
TEST_F(Panel, ARunWithoutAScratchFileSaysWhyItTookLonger) {
    FileCause full;
    full.role = FileRole::scratch;
    full.operation = FileOperation::writing;
    full.problem = FileProblem::diskFull;
    FileCause other = full;
    other.problem = FileProblem::other;
    other.systemReason = std::string(100, 'r');
    const struct {
        FileCause cause;
        std::string shown;
    } cases[] = {
        {full, "Took longer without a temporary file: the disk is full."},
        {other, ("Took longer without a temporary file: " + other.systemReason).substr(0, 71)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        panel.runStarted("log.txt", "out.txt");
        panel.memberTaken("Q1AB", {});
        panel.runFinished({.listLinesRead = 2, .linesWritten = 5, .scratchFailure = c.cause});
        EXPECT_EQ(shownRow(16), indent + "Found 5 matching records in log.txt");
        EXPECT_EQ(shownRow(17), indent + c.shown);
        EXPECT_EQ(shownRow(18), "");
    }
    panel.runStarted("log.txt", "out.txt");
    panel.runFinished({2, 5});
    EXPECT_EQ(shownRow(17), "") << "a run with its scratch file says nothing of it";
}

TEST_F(Panel, EmptyListShowsOnlyTheFinalCount) {
    panel.runStarted("log.txt", "out.txt");
    panel.runFinished({0, 0});
    EXPECT_EQ(shownRow(15), indent + "Number of processed membership records  0");
    EXPECT_EQ(shownRow(16), "");
}

TEST(ScanLine, TellsThePartOfTheLogReadToATenth) {
    const struct {
        std::size_t members;
        std::int64_t bytesRead;
        std::int64_t logBytes;
        const char* line;
    } cases[] = {
        {1, 0, 1000, "Reading the log: 0.0%"},
        {131072, 453, 1000, "Reading the log for 131072 members: 45.3%"},
        {2, 2'000'000'000'000, 3'000'000'000'000, "Reading the log for 2 members: 66.7%"},
        {5, 1500, 1000, "Reading the log for 5 members: 100.0%"}, // the log grew meanwhile
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanLine(c.members, c.bytesRead, c.logBytes), c.line);
    }
}

// The scan's line waits for the screen to stand still for a while, sits a row below the Found
// line, which a long log name does not make longer than its row, and goes with the next member's
// report.
TEST_F(Panel, ALongScanIsShownBelowTheFoundLineUntilTheNextMember) {
    using namespace std::chrono_literals;
    constexpr int scanRow = 18;
    for (const std::string& logName : {std::string("log.txt"), "logs/" + std::string(70, 'x')}) {
        SCOPED_TRACE(logName);
        panel.runStarted(logName, "out.txt");
        panel.memberTaken("Q1AB", {});
        panel.scanAdvanced(40, 100, 1000);
        EXPECT_EQ(shownRow(scanRow), "") << "shown before the screen stood still";
        std::this_thread::sleep_for(300ms);
        panel.scanAdvanced(40, 200, 1000);
        EXPECT_EQ(shownRow(scanRow), indent + "Reading the log for 40 members: 20.0%");
        EXPECT_EQ(colourOf(scanRow, 10, 46), 7);
        panel.memberTaken("Q2CD", {.linesWritten = 3});
        EXPECT_EQ(shownRow(scanRow), "");
        EXPECT_EQ(shownRow(15), indent + "Processing: Q2CD");
    }
}

// Forwards the run's reports to the panel, each heartbeat after a pause, as a slow disk or a
// busy machine would make them, and notes the longest time for which the console showed no
// change.
class SlowRun : public RunObserver {
  public:
    explicit SlowRun(RunObserver& panel) : panel_(panel) {}

    void runStarted(std::string_view logName, std::string_view outName) override {
        panel_.runStarted(logName, outName);
        noteChange();
    }
    void memberTaken(std::string_view member, const RunCount& soFar) override {
        panel_.memberTaken(member, soFar);
        noteChange();
    }
    void memberCounted(std::uint64_t listLinesRead, float expectedLines) override {
        panel_.memberCounted(listLinesRead, expectedLines);
        noteChange();
    }
    void runFinished(const RunCount& count) override {
        panel_.runFinished(count);
        noteChange();
    }
    void heartbeat() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        panel_.heartbeat();
        noteChange();
    }
    void scanAdvanced(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes) override {
        panel_.scanAdvanced(members, bytesRead, logBytes);
        noteChange();
    }

    std::chrono::steady_clock::duration longestStill() const { return longestStill_; }

  private:
    void noteChange() {
        const auto now = std::chrono::steady_clock::now();
        const CellGrid shown = ConsoleTesting::shown().grid;
        if (shown == lastShown_) {
            return;
        }
        if (changes_++ > 0) {
            longestStill_ = std::max(longestStill_, now - lastChange_);
        }
        lastShown_ = shown;
        lastChange_ = now;
    }

    RunObserver& panel_;
    CellGrid lastShown_{};
    int changes_ = 0;
    std::chrono::steady_clock::time_point lastChange_;
    std::chrono::steady_clock::duration longestStill_{};
};

// A group's scan of some seconds (small blocks, each heartbeat slow) keeps changing the screen,
// and the run ends on the screen that the members' reports alone give.
TEST_F(Panel, ASlowScanOfManyMembersNeverLeavesTheScreenStillForHalfASecond) {
    using namespace std::chrono_literals;
    const TempDir dir;
    std::string log;
    for (int n = 0; n < 40000; ++n) {
        log += std::to_string(100000 + n) + (n % 1000 == 0 ? " Q1AB 599\r\n" : " Q9ZZ 599\r\n");
    }
    std::string list;
    for (int n = 0; n < 30; ++n) {
        list += (n == 20 ? "Q1AB" : "R" + std::to_string(n)) + "\r\n";
    }
    ExtractionJob job;
    job.logName = dir.write("log.txt", log);
    job.listName = dir.write("list.txt", list);
    job.outName = dir.path("out.txt");
    ProgressPanel panel(job);
    SlowRun observer(panel);
    ScanLimits limits;
    limits.logBlockSize = 1024; // some 600 blocks, 4 ms each at least
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runExtraction(job, &observer, limits), (RunCount{30, 40, 1}));
    ASSERT_GE(std::chrono::steady_clock::now() - start, 2s) << "the scan was not slow";
    EXPECT_LE(observer.longestStill(), 500ms)
        << std::chrono::duration_cast<std::chrono::milliseconds>(observer.longestStill()).count()
        << " ms without a change";
    EXPECT_EQ(shownRow(18), "") << "the scan's line outlived the scan";
}

// Notes the Found row after each member's report to the panel.
class FoundRows : public RunObserver {
  public:
    explicit FoundRows(RunObserver& panel) : panel_(panel) {}

    void runStarted(std::string_view logName, std::string_view outName) override {
        panel_.runStarted(logName, outName);
    }
    void memberTaken(std::string_view member, const RunCount& soFar) override {
        panel_.memberTaken(member, soFar);
        rows.push_back(shownRow(16));
    }
    void memberCounted(std::uint64_t listLinesRead, float expectedLines) override {
        panel_.memberCounted(listLinesRead, expectedLines);
    }
    void runFinished(const RunCount& count) override { panel_.runFinished(count); }

    std::vector<std::string> rows;

  private:
    RunObserver& panel_;
};

// The table writes no records: during its run the Found row counts the members worked of those
// done, as the final screen does.
TEST_F(Panel, TheTablesRunScreenCountsTheMembersWorked) {
    const TempDir dir;
    ExtractionJob table;
    table.logName = dir.write("log.txt", "Q1AB 599\r\nQ3EF 599\r\nQ1AB 579\r\n");
    table.listName = dir.write("list.txt", "Q1AB\r\nQ2CD\r\nQ3EF\r\n");
    table.outName = dir.path("out.txt");
    table.kind = JobKind::summary;
    ProgressPanel tablePanel(table);
    FoundRows observer(tablePanel);
    runExtraction(table, &observer);
    EXPECT_EQ(observer.rows, (std::vector<std::string>{indent + "Members worked: 0 of 0",
                                                       indent + "Members worked: 1 of 1",
                                                       indent + "Members worked: 1 of 2"}));
    EXPECT_EQ(shownRow(16), indent + "Members worked: 2 of 3");
}

// The lines below the count: the table's members worked in place of the Found line, the records
// left out, each on its own row when there are any; and the dates that cannot be applied.
TEST_F(Panel, FinalNotesOfTheAwardJobs) {
    const struct {
        JobKind kind;
        RunCount count;
        std::vector<std::string> rows; // from row 16
    } cases[] = {
        {JobKind::summary,
         {23, 0, 17, 0, 0},
         {"Members worked: 17 of 23", "Members not worked: 6", ""}},
        {JobKind::summary,
         {25, 0, 17, 0, 0, std::nullopt, NothingFound::noHint, 2},
         {"Members worked: 17 of 23", "Members not worked: 6", ""}},
        // The reason for finding nothing follows the pair of the members worked and not.
        {JobKind::summary,
         {3, 0, 0, 0, 0, std::nullopt, NothingFound::modeFilterMatchedNone},
         {"Members worked: 0 of 3", "Members not worked: 3",
          "The mode filter matched no record of the members found in the log.", ""}},
        {JobKind::perBand,
         {23, 40, 17, 3, 2},
         {"Found 40 matching records in log.adi", "Left out: 3 records whose band cannot be told",
          "Left out: 2 records made outside the members' dates", ""}},
        {JobKind::perBandMode,
         {23, 40, 17, 1, 0},
         {"Found 40 matching records in log.adi",
          "Left out: 1 records whose band or mode cannot be told", ""}},
        {JobKind::allRecords, {23, 40, 17, 0, 0}, {"Found 40 matching records in log.adi", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.front());
        job.kind = c.kind;
        ProgressPanel labelled(job);
        labelled.runStarted("log.adi", "out.txt");
        labelled.memberTaken("Q1AB", {});
        labelled.runFinished(c.count);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(shownRow(16 + static_cast<int>(i)),
                      c.rows[i].empty() ? "" : indent + c.rows[i]);
        }
    }
    panel.runStarted("log.txt", "out.txt");
    panel.datesNotApplied();
    EXPECT_EQ(shownRow(22), indent + "Membership dates not applied: the log is read as plain text");
}

} // namespace

namespace {

TEST(RosterLine, SaysTheMembersTheColumnsAndThePassedOverLines) {
    EXPECT_EQ(rosterLine({20692, {"call", "number", "other calls", "dates"}, 3}),
              "List: 20,692 members in columns (call, number, other calls, dates); 3 lines "
              "passed over");
    EXPECT_EQ(rosterLine({1, {"call"}, 0}), "List: 1 member in columns (call)");
    EXPECT_EQ(rosterLine({2, {"call", "dates"}, 1}),
              "List: 2 members in columns (call, dates); 1 line passed over");
}

// Above the caption; a line too long for its row goes on in the next, after its semicolon.
TEST_F(Panel, TheRostersLineStandsAboveTheCaption) {
    panel.runStarted("log.txt", "out.txt");
    panel.membersKnown({485, {"call", "number"}, 0});
    EXPECT_EQ(shownRow(7), indent + "List: 485 members in columns (call, number)");
    EXPECT_EQ(shownRow(8), "");
    panel.membersKnown({20692, {"call", "number", "other calls", "dates"}, 3});
    EXPECT_EQ(shownRow(7),
              indent + "List: 20,692 members in columns (call, number, other calls, dates);");
    EXPECT_EQ(shownRow(8), indent + "3 lines passed over");
    EXPECT_EQ(shownRow(9).substr(0, 24), indent + "Extracting from");
}

} // namespace

namespace {

TEST(FinalNotes, TheReasonWhyNothingWasFoundComesFirst) {
    RunCount count;
    count.nothingFound = NothingFound::noCallInList;
    count.outsideDates = 2;
    EXPECT_EQ(FinalCount::notes(count, JobKind::allRecords),
              (std::vector<std::string>{"No line of the list looks like a callsign.",
                                        "Left out: 2 records made outside the members' dates"}));
    count.nothingFound = NothingFound::noHint;
    EXPECT_EQ(FinalCount::notes(count, JobKind::allRecords).size(), 1U);
}

} // namespace
