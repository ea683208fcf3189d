#include "extract/extraction_run.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "tests/extract/recording_observer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

struct BreakLike {}; // stands for a raise from the console that is no std::exception

// Raises from memberTaken for the given member.
class RaisingObserver : public RecordingObserver {
  public:
    explicit RaisingObserver(int raiseAt) : raiseAt_(raiseAt) {}
    void memberTaken(std::string_view member, const RunCount& soFar) override {
        if (++members_ == raiseAt_) {
            throw BreakLike{};
        }
        RecordingObserver::memberTaken(member, soFar);
    }

  private:
    int raiseAt_;
    int members_ = 0;
};

std::size_t openDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

const std::string overLimit(LineFile::maxLineLength + 1, 'x');

class ExtractionRunTest : public ::testing::Test {
  protected:
    TempDir dir;
    ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"), ""};
    RecordingObserver observer;

    void writeInputs(std::string_view log, std::string_view list) {
        dir.write("log.txt", log);
        dir.write("list.txt", list);
    }
    std::string started() const { return RecordingObserver::started(job.logName, job.outName); }
    std::string output() const { return dir.read("out.txt"); }

    // For the log read as records and as lines: the failure, the log's, comes before the run
    // screen, no output is created, and an earlier one is left as it was.
    void expectFailureBeforeTheOutput(const std::string& log, FileOperation operation) {
        dir.write("list.txt", "Q1AB\r\n");
        job.logName = log;
        for (const bool asLines : {false, true}) {
            SCOPED_TRACE(asLines ? "as lines" : "as records");
            job.logsAsLines = asLines;
            std::filesystem::remove(dir.path("out.txt"));
            try {
                runExtraction(job, &observer);
                ADD_FAILURE() << "the run did not fail";
            } catch (const LineFileError& failure) {
                EXPECT_EQ(failure.cause().role, FileRole::log);
                EXPECT_EQ(failure.cause().operation, operation);
            }
            EXPECT_EQ(observer.trace, Trace{});
            EXPECT_FALSE(dir.exists("out.txt"));
            dir.write("out.txt", "old output\r\n");
            EXPECT_THROW(runExtraction(job, &observer), LineFileError);
            EXPECT_EQ(output(), "old output\r\n");
        }
    }
};

TEST_F(ExtractionRunTest, ReportsEachStepWithItsCountsInOrder) {
    writeInputs("Q1AB 599 CW\r\nQ2CD 599\r\nQ1AB 579 SSB\r\n", "Q1AB\r\nQ2CD\r\n");
    EXPECT_EQ(runExtraction(job, &observer), (RunCount{2, 3, 2}));

    const float estimate = 12.0F / 7.0F;
    const Trace expected = {
        started(),
        RecordingObserver::taken("Q1AB", 0),
        RecordingObserver::counted(1, estimate),
        RecordingObserver::taken("Q2CD", 2),
        RecordingObserver::counted(2, estimate),
        "finished 2 3", // the true count, though the last member was taken at 2
    };
    EXPECT_EQ(observer.trace, expected);
    EXPECT_EQ(output(), "Q1AB 599 CW\r\nQ1AB 579 SSB\r\nQ2CD 599\r\n");
}

// A roster's members are counted before the first is taken; a plain list's are not.
TEST_F(ExtractionRunTest, ARostersMembersAreReportedBeforeTheFirst) {
    struct CountingObserver : RecordingObserver {
        void membersKnown(const RosterReading& roster) override {
            std::string columns;
            for (const std::string_view column : roster.columns) {
                columns += " " + std::string(column);
            }
            trace.push_back("known " + std::to_string(roster.members) + columns + ", passed over " +
                            std::to_string(roster.passedOver));
        }
    };
    const struct {
        const char* list;
        Trace start;
    } cases[] = {
        {"nr;call\r\n1;Q1AB\r\n2;Q2CD\r\n1;Q3EF\r\n",
         {started(), "known 2 call number, passed over 0", RecordingObserver::taken("Q1AB", 0)}},
        {"call|ccnr|joined\r\nQ1AB|Q1XY|2001-01\r\n------|--|--\r\nQ2CD||\r\n",
         {started(), "known 2 call other calls, passed over 1",
          RecordingObserver::taken("Q1AB", 0)}},
        {"call,from,to\r\nQ1AB,2001,-\r\nQ2CD,,\r\n",
         {started(), "known 2 call dates, passed over 0", RecordingObserver::taken("Q1AB", 0)}},
        {"Q1AB\r\nQ2CD\r\n", {started(), RecordingObserver::taken("Q1AB", 0)}},
    };
    for (const auto& c : cases) {
        writeInputs("Q1AB 599 CW\r\nQ3EF 599\r\n", c.list);
        CountingObserver counting;
        runExtraction(job, &counting);
        counting.trace.resize(c.start.size());
        EXPECT_EQ(counting.trace, c.start) << c.list;
    }
}

TEST_F(ExtractionRunTest, WritesAllRecordsOrTheFirstPerMemberInListOrder) {
    const std::string log = "Q1AB 599 CW  \t\n"
                            "Q1ABC 599 CW\r"
                            "Q2CD 579 SSB\r\n"
                            "Q1AB 579 SSB\r\n"
                            "Q1AB 559 CW";
    const std::string list = "Q1AB\r\nQ2CD\r\nQ1AB\r\n";
    const struct {
        const char* name;
        bool uniqueOnly;
        const char* modeFilter;
        std::string output;
    } cases[] = {
        {"all records", false, "",
         "Q1AB 599 CW  \t\r\nQ1AB 579 SSB\r\nQ1AB 559 CW\r\nQ2CD 579 SSB\r\n"
         "Q1AB 599 CW  \t\r\nQ1AB 579 SSB\r\nQ1AB 559 CW\r\n"},
        {"unique", true, "", "Q1AB 599 CW  \t\r\nQ2CD 579 SSB\r\nQ1AB 599 CW  \t\r\n"},
        {"all records, mode CW", false, "CW",
         "Q1AB 599 CW  \t\r\nQ1AB 559 CW\r\nQ1AB 599 CW  \t\r\nQ1AB 559 CW\r\n"},
        {"unique, mode SSB", true, "SSB", "Q1AB 579 SSB\r\nQ2CD 579 SSB\r\nQ1AB 579 SSB\r\n"},
    };
    writeInputs(log, list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job.kind = c.uniqueOnly ? JobKind::unique : JobKind::allRecords;
        job.modeFilter = c.modeFilter;
        const RunCount count = runExtraction(job, nullptr);
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(count.linesWritten,
                  static_cast<std::uint64_t>(std::count(c.output.begin(), c.output.end(), '\n')));
        EXPECT_EQ(count.listLinesRead, 3);
    }
}

// A UTF-8 byte-order mark before the first line: a list's first member is the text after it; a
// log's first line is matched without it and copied with it. Anywhere else it is text.
TEST_F(ExtractionRunTest, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLinesText) {
    const struct {
        const char* name;
        std::string log;
        std::string list;
        std::string mode;
        std::string output;
        std::uint64_t listLines;
    } cases[] = {
        {"list saved with a mark", "Q1AB 599\r\nQ2CD 599\r\n", "\xEF\xBB\xBFQ1AB\r\nQ2CD\r\n", "",
         "Q1AB 599\r\nQ2CD 599\r\n", 2},
        {"log saved with a mark", "\xEF\xBB\xBFQ1AB 599\r\nQ2CD 599\r\n", "Q1AB\r\nQ2CD\r\n", "",
         "\xEF\xBB\xBFQ1AB 599\r\nQ2CD 599\r\n", 2},
        {"members holding the log's mark match nothing", "\xEF\xBB\xBFQ1AB 599\r\n",
         "Q9ZZ\r\n\xEF\xBB\xBFQ1AB\r\n\xBFQ1AB\r\n", "", "", 3},
        {"a mode in the log's mark matches nothing", "\xEF\xBB\xBFQ1AB 599\r\n", "Q1AB\r\n", "\xBB",
         "", 1},
        {"a mark after the start is text", "Q1AB 599\r\n\xEF\xBB\xBFQ2CD 599\r\n",
         "\xEF\xBB\xBFQ1AB\r\n\xEF\xBB\xBFQ2CD\r\n", "", "Q1AB 599\r\n\xEF\xBB\xBFQ2CD 599\r\n", 2},
        {"a list of only a mark", "Q1AB 599\r\n", "\xEF\xBB\xBF", "", "", 0},
    };
    for (const auto& c : cases) {
        for (const std::size_t group : {std::size_t{1}, ScanLimits{}.groupMembers}) {
            SCOPED_TRACE(std::string(c.name) + ", groups of " + std::to_string(group));
            writeInputs(c.log, c.list);
            job.modeFilter = c.mode;
            ScanLimits limits;
            limits.groupMembers = group;
            EXPECT_EQ(runExtraction(job, nullptr, limits).listLinesRead, c.listLines);
            EXPECT_EQ(output(), c.output);
        }
    }
}

TEST_F(ExtractionRunTest, AnEmptyListOpensTheLogOnceAndCreatesAnEmptyOutput) {
    writeInputs("Q1AB 599\r\n", "");
    EXPECT_EQ(runExtraction(job, &observer), (RunCount{0, 0}));
    EXPECT_EQ(observer.trace, (Trace{started(), "finished 0 0"}));
    EXPECT_TRUE(dir.exists("out.txt"));
    EXPECT_EQ(output(), "");

    std::filesystem::remove(job.logName);
    RecordingObserver second;
    EXPECT_THROW(runExtraction(job, &second), LineFileError);
    EXPECT_EQ(second.trace, Trace{});
}

TEST_F(ExtractionRunTest, BlankListLinesAreCountedAndFindNothing) {
    writeInputs("Q1AB 599\r\n  leading spaces\r\n\r\n", "Q1AB\r\n   \r\n\r\nQ2CD");
    runExtraction(job, &observer);
    const Trace expected = {
        started(),
        RecordingObserver::taken("Q1AB", 0),
        RecordingObserver::counted(1, 17.0F / 7.0F),
        RecordingObserver::taken("", 1),
        RecordingObserver::counted(2, 17.0F / 7.0F),
        RecordingObserver::taken("", 1),
        RecordingObserver::counted(3, 17.0F / 7.0F),
        RecordingObserver::taken("Q2CD", 1),
        RecordingObserver::counted(4, 17.0F / 7.0F),
        "finished 4 1",
    };
    EXPECT_EQ(observer.trace, expected);
    EXPECT_EQ(output(), "Q1AB 599\r\n");
}

TEST_F(ExtractionRunTest, AnEmptyLogFindsNothingForEveryMember) {
    writeInputs("", "Q1AB\r\nQ2CD\r\n");
    job.kind = JobKind::unique;
    runExtraction(job, &observer);
    EXPECT_EQ(observer.trace.at(3), RecordingObserver::taken("Q2CD", 0));
    EXPECT_EQ(observer.trace.back(), "finished 2 0");
    EXPECT_EQ(output(), "");
}

TEST_F(ExtractionRunTest, SpacesAndTabsAroundACallsignAreRemovedAndOnlyThere) {
    writeInputs("Q1AB 599\r\nQ2CD 599\r\nQ3EF\t599\r\nQ4GH 599\r\nQ4\tGH 579\r\n",
                "  Q1AB  \r\nQ2CD\t\r\n \tQ3EF \t\r\nQ4\tGH\r\n");
    runExtraction(job, &observer);
    EXPECT_EQ(observer.trace.at(1), RecordingObserver::taken("Q1AB", 0));
    EXPECT_EQ(observer.trace.at(3), RecordingObserver::taken("Q2CD", 1));
    EXPECT_EQ(observer.trace.at(5), RecordingObserver::taken("Q3EF", 2));
    EXPECT_EQ(observer.trace.at(7), RecordingObserver::taken("Q4\tGH", 3));
    EXPECT_EQ(output(), "Q1AB 599\r\nQ2CD 599\r\nQ3EF\t599\r\nQ4\tGH 579\r\n");
}

TEST_F(ExtractionRunTest, TheEndOfDataMarkEndsTheLogForEveryMemberAndEndsTheList) {
    writeInputs("Q1AB 1\r\n\x1aQ1AB 2\r\n", "Q1AB\r\nQ1AB\r\n\x1aQ2CD\r\n");
    EXPECT_EQ(runExtraction(job, &observer), (RunCount{2, 2, 2}));
    EXPECT_EQ(output(), "Q1AB 1\r\nQ1AB 1\r\n");
}

class OutputIsAnInput : public ExtractionRunTest {
  protected:
    void expectRefused(const std::vector<std::string>& outputs) {
        for (const std::string& outName : outputs) {
            SCOPED_TRACE(outName);
            job.outName = outName;
            RecordingObserver fresh;
            EXPECT_THROW(runExtraction(job, &fresh), LineFileError);
            EXPECT_EQ(fresh.trace, Trace{});
            EXPECT_EQ(dir.read("log.txt"), "Q1AB 599\r\n");
            EXPECT_EQ(dir.read("list.txt"), "Q1AB\r\n");
        }
    }
};

TEST_F(OutputIsAnInput, ByNameOrHardLinkFailsAndLeavesTheInputsUntouched) {
    writeInputs("Q1AB 599\r\n", "Q1AB\r\n");
    std::filesystem::create_hard_link(job.logName, dir.path("log-link.txt"));
    expectRefused({job.listName, job.logName, dir.path("./list.txt"), dir.path("log-link.txt")});
}

TEST_F(OutputIsAnInput, BySymbolicLinkFailsAndLeavesTheInputsUntouched) {
    writeInputs("Q1AB 599\r\n", "Q1AB\r\n");
    std::filesystem::create_symlink(job.listName, dir.path("list-link.txt"));
    expectRefused({dir.path("list-link.txt")});
    // The other way round: the log named by a link, the output by the real name.
    std::filesystem::create_symlink(job.logName, dir.path("log-link.txt"));
    const std::string realLog = job.logName;
    job.logName = dir.path("log-link.txt");
    expectRefused({realLog});
}

TEST_F(ExtractionRunTest, AMissingListFailsBeforeTheOutputIsTouched) {
    dir.write("log.txt", "Q1AB 599\r\n");
    EXPECT_THROW(runExtraction(job, &observer), LineFileError);
    EXPECT_EQ(observer.trace, Trace{});
    EXPECT_FALSE(dir.exists("out.txt"));
}

// The log is opened and its first block read before the output: a log that cannot be opened,
// or opens but cannot be read, leaves an earlier output as it was, and creates none.
TEST_F(ExtractionRunTest, AMissingLogFailsBeforeTheRunScreenAndTheOutput) {
    expectFailureBeforeTheOutput(dir.path("no-log.txt"), FileOperation::opening);
}

// This process's memory at address 0 gives an I/O error (Unix).
TEST_F(ExtractionRunTest, ALogThatOpensButCannotBeReadFailsBeforeTheRunScreenAndTheOutput) {
    expectFailureBeforeTheOutput("/proc/self/mem", FileOperation::reading);
}

TEST_F(ExtractionRunTest, AFailureMidRunKeepsTheLinesWrittenBeforeIt) {
    const struct {
        const char* name;
        std::string log;
        std::string list;
        std::string output;
    } cases[] = {
        {"long log line", "Q1AB 1\r\nQ2CD 1\r\n" + overLimit + "\r\nQ1AB 2\r\n", "Q1AB\r\n",
         "Q1AB 1\r\n"},
        {"long list line", "Q1AB 1\r\nQ1AB 2\r\n", "Q1AB\r\n" + overLimit + "\r\nQ1AB\r\n",
         "Q1AB 1\r\nQ1AB 2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeInputs(c.log, c.list);
        EXPECT_THROW(runExtraction(job, nullptr), LineFileError);
        EXPECT_EQ(output(), c.output);
    }
}

TEST_F(ExtractionRunTest, ARaiseFromTheObserverPassesUnchangedAndClosesTheFiles) {
    writeInputs("Q1AB 599\r\nQ2CD 599\r\n", "Q1AB\r\nQ2CD\r\n");
    const std::size_t descriptorsBefore = openDescriptors();
    RaisingObserver raising(2);
    EXPECT_THROW(runExtraction(job, &raising), BreakLike);
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
    EXPECT_EQ(output(), "Q1AB 599\r\n");
    EXPECT_EQ(raising.trace.back(), RecordingObserver::counted(1, 12.0F / 7.0F));
}

TEST_F(ExtractionRunTest, WithoutAnObserverTheRunWritesTheSameOutput) {
    writeInputs("Q1AB 599\r\nQ2CD 599 via Q1AB\r\nQ1AB/P 559\r\n", "Q1AB\r\nQ2CD\r\n");
    const RunCount withObserver = runExtraction(job, &observer);
    const std::string outputWithObserver = output();
    EXPECT_EQ(runExtraction(job, nullptr), withObserver);
    EXPECT_EQ(output(), outputWithObserver);
}

// Notes the scans' reports of how far they have read: one scan after another, each rising to
// the end of the log.
class ScanObserver : public RecordingObserver {
  public:
    struct Scan {
        std::size_t members;
        std::int64_t logBytes;
        std::vector<std::int64_t> bytesRead;
    };
    std::vector<Scan> scans;

    void memberTaken(std::string_view member, const RunCount& soFar) override {
        RecordingObserver::memberTaken(member, soFar);
        newScan_ = true;
    }
    void scanAdvanced(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes) override {
        if (newScan_) {
            scans.push_back({members, logBytes, {}});
            newScan_ = false;
        }
        scans.back().bytesRead.push_back(bytesRead);
    }

  private:
    bool newScan_ = false;
};

// A group's scan, a single member's and a scan of records each report the members they stand
// for and the bytes read, from the first block to the last.
TEST_F(ExtractionRunTest, ScansReportHowFarTheyHaveRead) {
    std::string lines;
    std::string adif = "<EOH>\r\n";
    for (int n = 0; n < 600; ++n) {
        lines += "Q1AB 5" + std::to_string(n % 10) + "9\r\n";
        adif += "<CALL:4>Q1AB<RST_SENT:3>5" + std::to_string(n % 10) + "9<EOR>\r\n";
    }
    const struct {
        const char* name;
        std::string log;
        const char* list;
        std::size_t members;
        std::size_t reports; // at least: one per block of lines, one per 256 records
    } cases[] = {
        {"group", lines, "Q1AB\r\nQ2CD\r\nQ3EF\r\n", 3, lines.size() / 256},
        {"single member", lines, "Q1AB\r\n", 1, lines.size() / 256},
        {"records", adif, "Q1AB\r\nQ2CD\r\n", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeInputs(c.log, c.list);
        ScanObserver scans;
        ScanLimits limits;
        limits.logBlockSize = 256;
        runExtraction(job, &scans, limits);
        ASSERT_EQ(scans.scans.size(), 1U);
        const ScanObserver::Scan& scan = scans.scans.front();
        EXPECT_EQ(scan.members, c.members);
        EXPECT_EQ(scan.logBytes, static_cast<std::int64_t>(c.log.size()));
        EXPECT_GE(scan.bytesRead.size(), c.reports);
        EXPECT_TRUE(std::is_sorted(scan.bytesRead.begin(), scan.bytesRead.end()));
        EXPECT_GT(scan.bytesRead.back(), scan.logBytes / 2);
        EXPECT_LE(scan.bytesRead.back(), scan.logBytes);
    }
}

} // namespace

namespace {

// The likeliest reason why a run found nothing, from what the run saw of the list and the log.
TEST_F(ExtractionRunTest, ARunThatFindsNothingTellsTheLikeliestReason) {
    const std::string adif = "<EOH>\r\n<CALL:4>Q1AB<MODE:2>CW<EOR>\r\n";
    const struct {
        const char* name;
        std::string log;
        std::string list;
        std::string mode;
        NothingFound expected;
    } cases[] = {
        {"records found", "Q1AB 599\r\n", "Q1AB\r\n", "", NothingFound::noHint},
        {"no member in the log", "Q1AB 599\r\n", "Q2CD\r\n", "", NothingFound::noHint},
        {"an empty list", "Q1AB 599\r\n", "", "", NothingFound::noHint},
        {"zero bytes after the first line", std::string("Log\r\n\0\0Q1AB\r\n", 13), "Q2CD\r\n", "",
         NothingFound::logNotText},
        {"names in the list", "Q1AB 599\r\n", "Smith\r\nJones\r\n", "", NothingFound::noCallInList},
        {"calls in lower case", "Q1AB 599\r\n", "q1ab\r\n", "", NothingFound::callsInLowerCase},
        {"calls in lower case in an ADIF log", adif, "q1ab\r\n", "", NothingFound::noHint},
        {"a roster's calls in lower case", "Q2CD 599\r\n", "nr;call\r\n1;q1ab\r\n", "",
         NothingFound::noHint},
        {"a mode filter that passes no member's line", "Q1AB 599 CW\r\n", "Q2CD\r\nQ1AB\r\n", "SSB",
         NothingFound::modeFilterMatchedNone},
        {"a mode filter that passes no member's record", adif, "Q1AB\r\n", "SSB",
         NothingFound::modeFilterMatchedNone},
        {"a mode filter and no member in the log", "Q1AB 599 CW\r\n", "Q2CD\r\n", "SSB",
         NothingFound::noHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeInputs(c.log, c.list);
        job.modeFilter = c.mode;
        EXPECT_EQ(runExtraction(job, nullptr).nothingFound, c.expected);
        ScanLimits oneByOne;
        oneByOne.groupMembers = 1;
        EXPECT_EQ(runExtraction(job, nullptr, oneByOne).nothingFound, c.expected);
    }
}

} // namespace

namespace {

// The log's last open looks for the records without the filter; the end lines are still written
// after it.
TEST_F(ExtractionRunTest, TheLookWithoutTheModeFilterLeavesTheEndLines) {
    writeInputs("START-OF-LOG: 3.0\r\n"
                "QSO: 14025 CW 2024-11-23 0000 Q8DX 599 05 Q1AB 599 04 0\r\n"
                "END-OF-LOG:\r\n",
                "Q1AB\r\n");
    job.modeFilter = "PH";
    RecordingObserver counting;
    EXPECT_EQ(runExtraction(job, &counting).nothingFound, NothingFound::modeFilterMatchedNone);
    EXPECT_EQ(output(), "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
}

} // namespace
