// The jobs that answer award questions: a record per band (F3), per band and mode (F4) and the
// table of the members worked (F5), over ADIF, Cabrillo and text logs, held to the expected
// outputs in awards/ in every grouping of the members; and the membership dates.
#include "extract/extraction_run.h"
#include "extract/member_tally.h"
#include "files/line_file_error.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct AwardCase {
    const char* log;  // in awards/
    const char* list; // in awards/
    JobKind kind;
    const char* expected; // in awards/
    RunCount count;       // entries, lines, worked, untold, outside the dates, -, -, blank entries
};

void PrintTo(const AwardCase& c, std::ostream* out) {
    *out << c.expected;
}

const AwardCase awardCases[] = {
    {"log.adi", "list.txt", JobKind::perBand, "adif-f3.out", {3, 4, 2, 1, 0}},
    {"log.adi", "list.txt", JobKind::perBandMode, "adif-f4.out", {3, 5, 2, 2, 0}},
    {"log.adi", "list.txt", JobKind::summary, "adif-f5.out", {3, 0, 2, 0, 0}},
    {"log.cbr", "list.txt", JobKind::perBand, "cabrillo-f3.out", {3, 4, 2, 1, 0}},
    {"log.cbr", "list.txt", JobKind::perBandMode, "cabrillo-f4.out", {3, 5, 2, 1, 0}},
    {"log.cbr", "list.txt", JobKind::summary, "cabrillo-f5.out", {3, 0, 2, 0, 0}},
    {"log.txt", "list.txt", JobKind::summary, "text-f5.out", {3, 0, 2, 0, 0}},
    // Blank lines of a plain list name no member: they are counted, but have no row.
    {"log.txt",
     "blank-lines.txt",
     JobKind::summary,
     "text-f5.out",
     {5, 0, 2, 0, 0, std::nullopt, NothingFound::noHint, 2}},
    // Member 7 has two calls and the days 2024-01-06 to 2024-01-11: its records of the 5th and
    // the 12th are left out, those of the first and the last day count, and its other call
    // gives it two more bands.
    {"log.adi", "roster.txt", JobKind::perBand, "roster-f3.out", {2, 5, 2, 0, 4}},
    {"log.adi", "roster.txt", JobKind::summary, "roster-f5.out", {2, 0, 2, 0, 4}},
};

constexpr std::size_t plenty = 16 << 20;

// Members served one by one and in groups, records read across blocks, kept records that run
// out: each gives the output of the member's own pass.
const ScanLimits limitsTried[] = {
    ScanLimits{},
    {1, plenty, plenty, LineFile::defaultBlockSize},
    {2, plenty, plenty, 7},
    {3, plenty, 60, 1},
};

class AwardJobs : public ::testing::TestWithParam<AwardCase> {};

TEST_P(AwardJobs, GiveTheExpectedOutputInEveryGrouping) {
    const AwardCase& c = GetParam();
    const fs::path folder = CALLSIEVE_AWARDS;
    const TempDir dir;
    ExtractionJob job{(folder / c.log).string(), (folder / c.list).string(), dir.path("out.txt"),
                      ""};
    job.kind = c.kind;
    for (const ScanLimits& limits : limitsTried) {
        SCOPED_TRACE("groups of " + std::to_string(limits.groupMembers));
        EXPECT_EQ(runExtraction(job, nullptr, limits), c.count);
        EXPECT_EQ(dir.read("out.txt"), readFile(folder / c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AwardJobs, ::testing::ValuesIn(awardCases),
                         [](const auto& info) {
                             return caseName(std::string(info.param.expected) + " from " +
                                             info.param.list);
                         });

// No value of the table holds a tab or a line end, whatever the list and the log hold: each row
// keeps its six columns.
TEST(AwardTable, ValuesWithTabsAndLineEndsKeepTheirColumns) {
    const TempDir dir;
    ExtractionJob job{
        dir.write("log.adi", "<CALL:4>Q1AB <MODE:4>C\tW\n <QSO_DATE:8>20240101 <EOR>\n"),
        dir.write("list.txt", "Q1AB\r\nQ2\tCD\r\n"), dir.path("out.txt"), ""};
    job.kind = JobKind::summary;
    runExtraction(job, nullptr);
    EXPECT_EQ(dir.read("out.txt"), "Call\tNumber\tRecords\tFirst date\tBands\tModes\r\n"
                                   "Q1AB\t\t1\t2024-01-01\t\tC W\r\n"
                                   "Q2 CD\t\t0\t\t\t\r\n");
}

// A job per band on a log read as lines fails before the output is emptied, whether the log is
// plain text or read as lines by choice.
TEST(AwardJobsOnPlainLogs, PerBandFailsAndKeepsTheOldOutput) {
    const fs::path folder = CALLSIEVE_AWARDS;
    const TempDir dir;
    for (const bool asLines : {false, true}) {
        for (const JobKind kind : {JobKind::perBand, JobKind::perBandMode}) {
            const std::string out = dir.write("out.txt", "an earlier output\r\n");
            ExtractionJob job{(folder / (asLines ? "log.adi" : "log.txt")).string(),
                              (folder / "list.txt").string(), out, ""};
            job.kind = kind;
            job.logsAsLines = asLines;
            try {
                runExtraction(job, nullptr);
                ADD_FAILURE() << "no failure";
            } catch (const LineFileError& failure) {
                EXPECT_EQ(failure.cause().problem, FileProblem::noRecords);
                EXPECT_EQ(failure.cause().role, FileRole::log);
                EXPECT_EQ(failure.cause().name, job.logName);
            }
            EXPECT_EQ(dir.read("out.txt"), "an earlier output\r\n");
        }
    }
}

// A member's dates, both ends included, on the records of each job.
struct DatedRecord {
    Day day;
    bool counts;
};

TEST(MembershipDates, RecordsCountFromTheFirstToTheLastDayBothIncluded) {
    const std::vector<Member> members = {{"7", {"Q1AB"}, {20240110, 20240120}}, {"", {"Q2CD"}, {}}};
    const DatedRecord records[] = {
        {20240109, false}, {20240110, true},  {20240115, true},
        {20240120, true},  {20240121, false}, {noDay, true},
    };
    for (const JobKind kind : {JobKind::unique, JobKind::allRecords, JobKind::summary}) {
        GroupTally tally(kind, members, true);
        for (const DatedRecord& record : records) {
            const RecordFacts facts{noBand, "CW", record.day};
            EXPECT_EQ(tally.take(0, &facts), record.counts && kind != JobKind::summary)
                << record.day;
            EXPECT_EQ(tally.take(1, &facts), kind != JobKind::summary) << record.day;
        }
        EXPECT_EQ(tally.of(0).records, 4U);
        EXPECT_EQ(tally.of(0).outsideDates, 2U);
        EXPECT_EQ(tally.of(0).firstDay, 20240110U);
        EXPECT_EQ(tally.of(1).records, 6U);
        EXPECT_EQ(tally.of(1).outsideDates, 0U);
    }
    // Without dates applied (--any-date, or a log read as lines) every record counts.
    GroupTally anyDate(JobKind::allRecords, members, false);
    for (const DatedRecord& record : records) {
        const RecordFacts facts{noBand, "", record.day};
        EXPECT_TRUE(anyDate.take(0, &facts));
    }
}

} // namespace
