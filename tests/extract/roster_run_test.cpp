// Jobs over rosters: a member found through any of its calls in every log format, each record
// once and in log order, the first of them in unique mode, by the grouped and the per-member
// run alike; members counted as members.
#include "extract/extraction_run.h"
#include "tests/extract/recording_observer.h"
#include "tests/support/case_name.h"
#include "tests/support/per_member_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Member 1 has three calls over two rows, one of them in lower case; member 2 one call, the
// mark of a silent key taken off.
const std::string roster = "nr;call;other calls\r\n"
                           "1;q1ab;Q1XY\r\n"
                           "2;Q2CD/SK;\r\n"
                           "1;Q1AB;Q9ZZ, Q1XY\r\n";

struct RosterCase {
    const char* description;
    std::string log;
    bool uniqueOnly;
    std::string expected;
};

void PrintTo(const RosterCase& c, std::ostream* out) {
    *out << c.description;
}

const std::string textLog = "Q1AB 599 1\r\n"
                            "Q2CD 599 2\r\n"
                            "Q1XY Q1AB 599 3\r\n"
                            "q1ab 599 4\r\n"
                            "Q9ZZ 599 5\r\n";

const std::string adifLog = "header <EOH>\r\n"
                            "<CALL:4>Q1XY<MODE:2>CW<EOR>\r\n"
                            "<CALL:4>Q2CD<MODE:2>CW<EOR>\r\n"
                            "<CALL:4>q1ab<MODE:2>CW<EOR>\r\n"
                            "<CALL:6>Q9ZZ/P<MODE:2>CW<EOR>\r\n";

const std::string cabrilloLog = "START-OF-LOG: 3.0\r\n"
                                "QSO: 14025 CW 2024-11-23 0000 Q8DX 599 05 Q9ZZ 599 04 0\r\n"
                                "QSO: 14025 CW 2024-11-23 0001 Q8DX 599 05 Q2CD 599 04 0\r\n"
                                "QSO: 14025 CW 2024-11-23 0002 Q8DX 599 05 Q1XY 599 04 0\r\n"
                                "END-OF-LOG:\r\n";

const RosterCase cases[] = {
    {"a text log, every record", textLog, false,
     "Q1AB 599 1\r\nQ1XY Q1AB 599 3\r\nQ9ZZ 599 5\r\nQ2CD 599 2\r\n"},
    {"a text log, the first record", textLog, true, "Q1AB 599 1\r\nQ2CD 599 2\r\n"},
    {"an ADIF log, every record", adifLog, false,
     "header <EOH>\r\n<CALL:4>Q1XY<MODE:2>CW<EOR>\r\n<CALL:4>q1ab<MODE:2>CW<EOR>\r\n"
     "<CALL:6>Q9ZZ/P<MODE:2>CW<EOR>\r\n<CALL:4>Q2CD<MODE:2>CW<EOR>\r\n"},
    {"an ADIF log, the first record", adifLog, true,
     "header <EOH>\r\n<CALL:4>Q1XY<MODE:2>CW<EOR>\r\n<CALL:4>Q2CD<MODE:2>CW<EOR>\r\n"},
    {"a Cabrillo log, every record", cabrilloLog, false,
     "START-OF-LOG: 3.0\r\n"
     "QSO: 14025 CW 2024-11-23 0000 Q8DX 599 05 Q9ZZ 599 04 0\r\n"
     "QSO: 14025 CW 2024-11-23 0002 Q8DX 599 05 Q1XY 599 04 0\r\n"
     "QSO: 14025 CW 2024-11-23 0001 Q8DX 599 05 Q2CD 599 04 0\r\n"
     "END-OF-LOG:\r\n"},
};

class RosterRuns : public ::testing::TestWithParam<RosterCase> {
  protected:
    TempDir dir;
    ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"), "",
                      GetParam().uniqueOnly ? JobKind::unique : JobKind::allRecords};
};

TEST_P(RosterRuns, FindEachMemberThroughAnyOfItsCalls) {
    dir.write("log.txt", GetParam().log);
    dir.write("list.txt", roster);
    ScanLimits grouped;
    ScanLimits oneByOne;
    oneByOne.groupMembers = 1;
    for (const ScanLimits& limits : {grouped, oneByOne}) {
        RecordingObserver observer;
        EXPECT_EQ(runExtraction(job, &observer, limits).listLinesRead, 2U);
        EXPECT_EQ(dir.read("out.txt"), GetParam().expected);
        EXPECT_EQ(observer.trace.at(1), RecordingObserver::taken("Q1AB", 0));
    }
    // The per-member run reads every log as lines.
    if (GetParam().log == textLog) {
        PerMember::runExtraction(job, nullptr);
        EXPECT_EQ(dir.read("out.txt"), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterRuns, ::testing::ValuesIn(cases),
                         [](const auto& info) { return caseName(info.param.description); });

// The bar's estimate comes from the members, so that the last one paints the bar's last cells.
TEST(RosterRun, TheEstimateComesFromTheMembers) {
    TempDir dir;
    dir.write("log.txt", "");
    dir.write("list.txt", roster);
    ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"), ""};
    RecordingObserver observer;
    runExtraction(job, &observer);
    const float expected = 3.0F * 41.0F / 40.5F;
    EXPECT_EQ(observer.trace.at(4), RecordingObserver::counted(2, expected));
}

} // namespace
