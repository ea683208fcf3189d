#include "extract/extraction_run.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "tests/extract/recording_observer.h"
#include "tests/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

struct BreakLike {}; // stands for a raise from the console that is no std::exception

// Raises from showMemberStatus for the given member.
class RaisingObserver : public RecordingObserver {
  public:
    explicit RaisingObserver(int raiseAt) : raiseAt_(raiseAt) {}
    void showMemberStatus(std::string_view member, float foundCount, std::string_view uniqueLabel,
                          std::string_view logName) override {
        if (++members_ == raiseAt_) {
            throw BreakLike{};
        }
        RecordingObserver::showMemberStatus(member, foundCount, uniqueLabel, logName);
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
    ExtractionJob job{
        dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"), "", false, ""};
    RunCounters counters;
    RecordingObserver observer;

    void writeInputs(std::string_view log, std::string_view list) {
        dir.write("log.txt", log);
        dir.write("list.txt", list);
    }
    void setUnique() {
        job.uniqueOnly = true;
        job.uniqueLabel = "unique ";
    }
    std::string status(std::string_view member, float found) const {
        return RecordingObserver::status(member, found, job.uniqueLabel, job.logName);
    }
    std::string draw() const {
        return "draw " + bracketed(job.logName) + " " + bracketed(job.outName);
    }
    std::string output() const { return dir.read("out.txt"); }
};

TEST_F(ExtractionRunTest, ReportsEachStepWithItsCountsInOrder) {
    writeInputs("Q1AB 599 CW\r\nQ2CD 599\r\nQ1AB 579 SSB\r\n", "Q1AB\r\nQ2CD\r\n");
    runExtraction(job, counters, &observer);

    const float estimate = 12.0F / 7.0F;
    const Trace expected = {
        draw(),
        status("Q1AB", 0),
        RecordingObserver::bar(2, estimate),
        status("Q2CD", 2),
        RecordingObserver::bar(3, estimate),
        "final 2 3", // the true count, though the last status showed 2
    };
    EXPECT_EQ(observer.trace, expected);
    EXPECT_EQ(counters.processedCount, 3);
    EXPECT_EQ(counters.foundCount, 3);
    EXPECT_EQ(output(), "Q1AB 599 CW\r\nQ1AB 579 SSB\r\nQ2CD 599\r\n");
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
        job.uniqueOnly = c.uniqueOnly;
        job.modeFilter = c.modeFilter;
        RunCounters fresh;
        runExtraction(job, fresh, nullptr);
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(fresh.foundCount,
                  static_cast<float>(std::count(c.output.begin(), c.output.end(), '\n')));
        EXPECT_EQ(fresh.processedCount, 4);
    }
}

TEST_F(ExtractionRunTest, AnEmptyListOpensTheLogOnceAndCreatesAnEmptyOutput) {
    writeInputs("Q1AB 599\r\n", "");
    runExtraction(job, counters, &observer);
    EXPECT_EQ(observer.trace, (Trace{draw(), "final 0 0"}));
    EXPECT_TRUE(dir.exists("out.txt"));
    EXPECT_EQ(output(), "");

    std::filesystem::remove(job.logName);
    RecordingObserver second;
    EXPECT_THROW(runExtraction(job, counters, &second), LineFileError);
    EXPECT_EQ(second.trace, Trace{draw()});
}

TEST_F(ExtractionRunTest, BlankListLinesAreCountedAndFindNothing) {
    writeInputs("Q1AB 599\r\n  leading spaces\r\n\r\n", "Q1AB\r\n   \r\n\r\nQ2CD");
    runExtraction(job, counters, &observer);
    const Trace expected = {
        draw(),
        status("Q1AB", 0),
        RecordingObserver::bar(2, 17.0F / 7.0F),
        status("", 1),
        RecordingObserver::bar(3, 17.0F / 7.0F),
        status("", 1),
        RecordingObserver::bar(4, 17.0F / 7.0F),
        status("Q2CD", 1),
        RecordingObserver::bar(5, 17.0F / 7.0F),
        "final 4 1",
    };
    EXPECT_EQ(observer.trace, expected);
    EXPECT_EQ(output(), "Q1AB 599\r\n");
}

TEST_F(ExtractionRunTest, AnEmptyLogFindsNothingForEveryMember) {
    writeInputs("", "Q1AB\r\nQ2CD\r\n");
    setUnique();
    runExtraction(job, counters, &observer);
    EXPECT_EQ(observer.trace.at(3), status("Q2CD", 0));
    EXPECT_EQ(observer.trace.back(), "final 2 0");
    EXPECT_EQ(output(), "");
}

TEST_F(ExtractionRunTest, OnlySpacesAroundACallsignAreRemoved) {
    writeInputs("Q1AB 599\r\nQ2CD 599\r\nQ2CD\t599\r\n", "  Q1AB  \r\nQ2CD\t\r\n");
    runExtraction(job, counters, &observer);
    EXPECT_EQ(observer.trace.at(1), status("Q1AB", 0));
    EXPECT_EQ(observer.trace.at(3), status("Q2CD\t", 1));
    EXPECT_EQ(output(), "Q1AB 599\r\nQ2CD\t599\r\n");
}

TEST_F(ExtractionRunTest, TheEndOfDataMarkEndsTheLogForEveryMemberAndEndsTheList) {
    writeInputs("Q1AB 1\r\n\x1aQ1AB 2\r\n", "Q1AB\r\nQ1AB\r\n\x1aQ2CD\r\n");
    runExtraction(job, counters, &observer);
    EXPECT_EQ(output(), "Q1AB 1\r\nQ1AB 1\r\n");
    EXPECT_EQ(observer.trace.back(), "final 2 2");
}

TEST_F(ExtractionRunTest, AnOutputThatIsAnInputFailsAndLeavesItUntouched) {
    writeInputs("Q1AB 599\r\n", "Q1AB\r\n");
    std::filesystem::create_hard_link(job.logName, dir.path("log-link.txt"));
    std::filesystem::create_symlink(job.listName, dir.path("list-link.txt"));
    const std::string outputs[] = {job.listName, job.logName, dir.path("./list.txt"),
                                   dir.path("log-link.txt"), dir.path("list-link.txt")};
    for (const std::string& outName : outputs) {
        SCOPED_TRACE(outName);
        job.outName = outName;
        RecordingObserver fresh;
        EXPECT_THROW(runExtraction(job, counters, &fresh), LineFileError);
        EXPECT_EQ(fresh.trace, Trace{});
        EXPECT_EQ(dir.read("log.txt"), "Q1AB 599\r\n");
        EXPECT_EQ(dir.read("list.txt"), "Q1AB\r\n");
    }
}

TEST_F(ExtractionRunTest, AMissingListFailsBeforeTheOutputIsTouched) {
    dir.write("log.txt", "Q1AB 599\r\n");
    EXPECT_THROW(runExtraction(job, counters, &observer), LineFileError);
    EXPECT_EQ(observer.trace, Trace{});
    EXPECT_FALSE(dir.exists("out.txt"));
}

TEST_F(ExtractionRunTest, AMissingLogFailsAfterTheRunScreenWithTheOutputEmpty) {
    dir.write("list.txt", "Q1AB\r\n");
    dir.write("out.txt", "old output\r\n");
    EXPECT_THROW(runExtraction(job, counters, &observer), LineFileError);
    EXPECT_EQ(observer.trace, Trace{draw()});
    EXPECT_EQ(output(), "");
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
        EXPECT_THROW(runExtraction(job, counters, nullptr), LineFileError);
        EXPECT_EQ(output(), c.output);
    }
}

TEST_F(ExtractionRunTest, ARaiseFromTheObserverPassesUnchangedAndClosesTheFiles) {
    writeInputs("Q1AB 599\r\nQ2CD 599\r\n", "Q1AB\r\nQ2CD\r\n");
    const std::size_t descriptorsBefore = openDescriptors();
    RaisingObserver raising(2);
    EXPECT_THROW(runExtraction(job, counters, &raising), BreakLike);
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
    EXPECT_EQ(output(), "Q1AB 599\r\n");
    EXPECT_EQ(counters.processedCount, 2);
}

TEST_F(ExtractionRunTest, WithoutAnObserverTheRunWritesTheSameOutput) {
    writeInputs("Q1AB 599\r\nQ2CD 599 via Q1AB\r\nQ1AB/P 559\r\n", "Q1AB\r\nQ2CD\r\n");
    runExtraction(job, counters, &observer);
    const std::string withObserver = output();
    RunCounters silentCounters;
    runExtraction(job, silentCounters, nullptr);
    EXPECT_EQ(output(), withObserver);
    EXPECT_EQ(silentCounters.foundCount, counters.foundCount);
    EXPECT_EQ(silentCounters.processedCount, counters.processedCount);
}

} // namespace
