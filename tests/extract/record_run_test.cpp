// Whole runs over logs read as records, for what the exported-log fixtures do not show: the
// length limits of a header and a record (and of a Cabrillo line), the data end, lengths past it, a
// run whose list is empty, and --lines. Each job runs with blocks of several sizes, so that every
// tag and line end falls on a block boundary somewhere.
#include "extract/extraction_run.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr std::size_t limit = LineFile::maxRecordLength;

// A record of exactly `bytes` bytes from its `<` to the `>` of its <EOR>.
std::string recordOf(const std::string& call, std::size_t bytes) {
    const std::string start = "<CALL:" + std::to_string(call.size()) + ">" + call + "<COMMENT:";
    const std::string end = "<EOR>";
    std::size_t data = bytes - start.size() - end.size() - 2;
    std::string length = std::to_string(data);
    data -= length.size() - 1;
    length = std::to_string(data);
    return start + length + ">" + std::string(data, 'c') + end;
}

// A header of exactly `bytes` bytes that starts with a field and ends with <EOH>.
std::string headerOf(std::size_t bytes) {
    const std::string start = "<ADIF_VER:5>3.1.4 ";
    const std::string end = "<EOH>";
    return start + std::string(bytes - start.size() - end.size(), 'h') + end;
}

struct RunCase {
    const char* name;
    std::string log;
    std::string list;
    bool uniqueOnly;
    bool logsAsLines;
    std::string output;
    bool fails;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string header = "Exported\n<ADIF_VER:5>3.1.4\n<EOH>";
const std::string cabrillo = "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\n"
                             "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n"
                             "END-OF-LOG:\r\n";

const RunCase cases[] = {
    {"RecordAtTheLimit", recordOf("Q1AB", limit) + "\n", "Q1AB\n", false, false,
     recordOf("Q1AB", limit) + "\r\n", false},
    {"RecordOverTheLimitStopsTheRun",
     "<CALL:4>Q1AB<EOR>" + recordOf("Q2CD", limit + 1) + "<CALL:4>Q2CD<EOR>", "Q1AB\nQ2CD\n", false,
     false, "<CALL:4>Q1AB<EOR>\r\n", true},
    {"HeaderAtTheLimit", headerOf(limit) + "<CALL:4>Q1AB<EOR>", "Q1AB\n", false, false,
     headerOf(limit) + "\r\n<CALL:4>Q1AB<EOR>\r\n", false},
    {"HeaderOverTheLimitWritesNothing", headerOf(limit + 1) + "<CALL:4>Q1AB<EOR>", "Q1AB\n", false,
     false, "", true},
    {"ManyRecordsOnOneLine",
     [] {
         std::string line;
         for (int i = 0; i < 4000; ++i) {
             line += "<CALL:4>Q" + std::to_string(i % 10) + "AB<EOR> ";
         }
         return line + "\r\n";
     }(),
     "Q7AB\n", true, false, "<CALL:4>Q7AB<EOR>\r\n", false},
    {"DataEndsAtByte26", "<CALL:4>Q1AB<EOR>\x1A<CALL:4>Q1AB<EOR>", "Q1AB\n", false, false,
     "<CALL:4>Q1AB<EOR>\r\n", false},
    {"LengthPastTheEndTakesWhatIsThere", "<CALL:4>Q1AB<EOR><CALL:4>Q1AB<NAME:40:S>Jo\r\n", "Q1AB\n",
     false, false, "<CALL:4>Q1AB<EOR>\r\n<CALL:4>Q1AB<NAME:4:S>Jo\r\n<EOR>\r\n", false},
    {"EndOfRecordAloneIsNoRecord", "<EOR>\n<EOR><CALL:4>Q1AB<EOR><EOR>", "Q1AB\n", false, false,
     "<CALL:4>Q1AB<EOR>\r\n", false},
    {"HeaderThatStartsWithATag", "<ADIF_VER:5>3.1.4<EOH>\n<CALL:4>Q1AB<EOR>", "Q1AB\n", false,
     false, "<ADIF_VER:5>3.1.4<EOH>\r\n<CALL:4>Q1AB<EOR>\r\n", false},
    {"MarkAndBlankLinesBeforeTheFirstRecord", "\xEF\xBB\xBF\r\n\r\n<CALL:4>Q1AB<EOR>", "Q1AB\n",
     false, false, "<CALL:4>Q1AB<EOR>\r\n", false},
    {"BlankLinesLongerThanALineBeforeTheFirst",
     std::string(2 * LineFile::maxLineLength, '\n') + "<CALL:4>Q1AB<EOR>", "Q1AB\n", false, false,
     "<CALL:4>Q1AB<EOR>\r\n", false},
    {"EmptyListGetsTheHeader", header + "\n<CALL:4>Q1AB<EOR>\n", "", false, false,
     "Exported\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n", false},
    {"EmptyListGetsCabrillosFrame", cabrillo, "", false, false,
     "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\nEND-OF-LOG:\r\n", false},
    {"CabrilloWithoutQsoLinesIsAllHeader", "START-OF-LOG: 3.0\nCALLSIGN: Q1AB\n", "Q1AB\n", false,
     false, "START-OF-LOG: 3.0\r\nCALLSIGN: Q1AB\r\n", false},
    {"CabrilloEndLinesOnceAfterEveryMember", cabrillo, "Q1AB\nQ2CD\nQ1AB\n", true, false,
     "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\n"
     "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n"
     "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n"
     "END-OF-LOG:\r\n",
     false},
    {"CabrilloEndLinesLongerThanKept",
     cabrillo + std::string(1100, 'e') + "\r\n" +
         [] {
             std::string lines;
             for (int i = 0; i < 1100; ++i) {
                 lines += std::string(1000, 'e') + "\r\n";
             }
             return lines;
         }(),
     "", false, false,
     "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\nEND-OF-LOG:\r\n" + std::string(1100, 'e') + "\r\n" +
         [] {
             std::string lines;
             for (int i = 0; i < 1100; ++i) {
                 lines += std::string(1000, 'e') + "\r\n";
             }
             return lines;
         }(),
     false},
    {"CabrilloLineOverTheLimit", cabrillo + std::string(LineFile::maxLineLength + 1, 'x'), "Q1AB\n",
     false, false,
     "START-OF-LOG: 3.0\r\nCALLSIGN: Q9ZZ\r\nQSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n",
     true},
    {"LinesAsAsked", header + "\n<CALL:4>Q1AB<EOR>\n<CALL:5>Q1ABC<EOR>\n", "Q1AB\n", false, true,
     "<CALL:4>Q1AB<EOR>\r\n", false},
};

class RecordRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(RecordRun, WritesTheExpectedOutput) {
    const RunCase& c = GetParam();
    const TempDir dir;
    ExtractionJob job{dir.write("log", c.log), dir.write("list", c.list), dir.path("out"), "",
                      c.uniqueOnly ? JobKind::unique : JobKind::allRecords};
    job.logsAsLines = c.logsAsLines;
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, LineFile::defaultBlockSize}) {
        SCOPED_TRACE(block);
        ScanLimits limits;
        limits.logBlockSize = block;
        bool failed = false;
        try {
            runExtraction(job, nullptr, limits);
        } catch (const LineFileError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(dir.read("out"), c.output);
    }
}

// The error screen tells the record by the line it starts on.
TEST(RecordRunFailure, ARecordOverTheLimitTellsTheLogAndTheLineItStartsOn) {
    const TempDir dir;
    const ExtractionJob job{
        dir.write("log.adi", header + "\r\n<CALL:4>Q1AB<EOR>\r\n" + recordOf("Q2CD", limit + 1)),
        dir.write("list", "Q2CD\n"), dir.path("out"), ""};
    try {
        runExtraction(job, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const LineFileError& failure) {
        EXPECT_EQ(failure.cause().problem, FileProblem::recordTooLong);
        EXPECT_EQ(failure.cause().role, FileRole::log);
        EXPECT_EQ(failure.cause().name, job.logName);
        EXPECT_EQ(failure.cause().lineNumber, 5U);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordRun, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
