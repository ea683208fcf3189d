// Whole runs over logs as loggers export them: ADIF read as records and matched on the worked
// call, Cabrillo matched on the received call. Each folder under formats/ holds one log, its
// list and the output files expected from the jobs: f1.out (the first record per member) and
// f2.out (every record), for a log with bands f3.out (the first per band) and f4.out (the
// first per band and mode), and with a mode filter f1-MODE.out and so on.
#include "extract/extraction_run.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#ifdef CALLSIEVE_ADIF_READER
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;

struct ExportedLog {
    const char* fixture; // folder under formats/
    const char* log;     // the log's file name in it
    const char* modeFilter;
    std::uint64_t uniqueRecords; // records the first-only job writes
    std::uint64_t allRecords;    // records the every-record job writes
    // Records the jobs per band and per band and mode write, for the logs whose outputs of them
    // are given.
    std::uint64_t perBandRecords = 0;
    std::uint64_t perBandModeRecords = 0;
};

void PrintTo(const ExportedLog& log, std::ostream* out) {
    *out << log.fixture << " mode \"" << log.modeFilter << "\"";
}

const ExportedLog exportedLogs[] = {
    {"one-record-a-line", "log.adi", "", 2, 4},
    {"one-record-a-line", "log.adi", "CW", 2, 3},
    {"two-lines-a-record", "log.adi", "", 2, 5, 4, 5},
    {"two-lines-a-record", "log.adi", "CW", 2, 3},
    {"one-field-a-line", "log.adi", "", 2, 4},
    {"one-field-a-line", "log.adi", "FT8", 2, 3},
    {"records-on-one-line", "log.adi", "", 2, 5},
    {"records-on-one-line", "log.adi", "CW", 2, 3},
    {"lowercase-tags", "log.adi", "", 2, 5, 2, 4},
    {"lowercase-tags", "log.adi", "CW", 2, 3, 2, 2},
    {"value-with-line-ends-and-tags", "log.adi", "", 2, 3},
    {"value-with-line-ends-and-tags", "log.adi", "CW", 2, 2},
    {"character-counted-lengths", "log.adi", "", 2, 3},
    {"character-counted-lengths", "log.adi", "SSB", 1, 1},
    {"tags-without-length", "log.adi", "", 2, 3},
    {"tags-without-length", "log.adi", "SSB", 2, 2},
    {"no-header", "log.adi", "", 2, 3},
    {"no-header", "log.adi", "CW", 2, 2},
    {"header-with-fields", "log.adi", "", 2, 3},
    {"header-with-fields", "log.adi", "CW", 2, 2},
    {"last-record-without-eor", "log.adi", "", 2, 3},
    {"last-record-without-eor", "log.adi", "SSB", 2, 2},
    {"own-call-on-the-list", "log.adi", "", 2, 4},
    {"own-call-on-the-list", "log.adi", "CW", 2, 3},
    {"member-as-slash-part", "log.adi", "", 2, 5},
    {"member-as-slash-part", "log.adi", "CW", 2, 3},
    {"calls-in-other-fields", "log.adi", "", 1, 2},
    {"calls-in-other-fields", "log.adi", "CW", 1, 1},
    {"mode-and-submode", "log.adi", "", 2, 6, 5, 5},
    {"mode-and-submode", "log.adi", "FT4", 1, 2},
    {"mode-and-submode", "log.adi", "mfsk", 1, 2},
    {"mode-and-submode", "log.adi", "CW", 1, 1},
    {"mode-and-submode", "log.adi", "FM", 1, 1},
    {"joined-exports", "log.adi", "", 2, 4},
    {"joined-exports", "log.adi", "CW", 2, 2},
    {"line-ends-in-values", "log.adi", "", 3, 4},
    {"line-ends-in-values", "log.adi", "SSB", 1, 1},
    {"line-ends-in-values", "log.adi", "FT4", 1, 1},
    {"header-text-with-angle", "log.adi", "", 2, 3},
    {"header-text-without-eoh", "log.adi", "", 2, 3},
    {"cut-field-length", "log.adi", "", 2, 2},
    {"cabrillo", "log.cbr", "", 2, 4},
    {"cabrillo", "log.cbr", "PH", 2, 2},
    {"uncounted-contacts", "log.cbr", "", 2, 3},
    {"qso-without-blank", "log.cbr", "", 2, 4},
    {"qso-without-blank", "log.cbr", "PH", 2, 2},
    {"qso-without-blank", "log.cbr", "CW", 2, 2},
};

struct Limits {
    const char* name;
    ScanLimits limits;
};

constexpr std::size_t plenty = 16 << 20;

// Group and block ends at every place in the small logs: a record read across blocks, and
// members served one by one and in groups whose kept records run out.
const Limits limitsTried[] = {
    {"as shipped", ScanLimits{}},
    {"groups of one", {1, plenty, plenty, LineFile::defaultBlockSize}},
    {"groups of two, 7-byte blocks", {2, plenty, plenty, 7}},
    {"1-byte blocks, 100 bytes of kept records", {3, plenty, 100, 1}},
};

using Job = std::tuple<ExportedLog, JobKind>;

// The menu key of the job, which names its expected output.
std::string keyOf(JobKind kind) {
    switch (kind) {
    case JobKind::unique:
        return "F1";
    case JobKind::allRecords:
        return "F2";
    case JobKind::perBand:
        return "F3";
    case JobKind::perBandMode:
        return "F4";
    case JobKind::summary:
        break;
    }
    return "F5";
}

std::string jobName(const ::testing::TestParamInfo<Job>& info) {
    const auto& [log, kind] = info.param;
    std::string words = log.fixture;
    std::replace(words.begin(), words.end(), '-', ' ');
    std::string name = caseName(words);
    if (*log.modeFilter != '\0') {
        name += std::string("_") + log.modeFilter;
    }
    return name + "_" + keyOf(kind);
}

std::uint64_t recordsOf(const ExportedLog& log, JobKind kind) {
    switch (kind) {
    case JobKind::unique:
        return log.uniqueRecords;
    case JobKind::allRecords:
        return log.allRecords;
    case JobKind::perBand:
        return log.perBandRecords;
    case JobKind::perBandMode:
        return log.perBandModeRecords;
    case JobKind::summary:
        break;
    }
    throw std::logic_error("the table writes no records");
}

// The logs whose outputs per band (and mode) are given.
std::vector<ExportedLog> bandedLogs() {
    std::vector<ExportedLog> logs;
    std::copy_if(std::begin(exportedLogs), std::end(exportedLogs), std::back_inserter(logs),
                 [](const ExportedLog& log) { return log.perBandRecords > 0; });
    return logs;
}

class ExportedLogs : public ::testing::TestWithParam<Job> {};

TEST_P(ExportedLogs, GiveTheExpectedOutputBytesAndRecordCount) {
    const auto& [log, kind] = GetParam();
    const fs::path folder = fs::path(CALLSIEVE_FORMATS) / log.fixture;
    std::string expectedName = keyOf(kind);
    std::transform(expectedName.begin(), expectedName.end(), expectedName.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    if (*log.modeFilter != '\0') {
        expectedName += std::string("-") + log.modeFilter;
    }
    const std::string expected = readFile(folder / (expectedName + ".out"));

    const TempDir dir;
    const ExtractionJob job{(folder / log.log).string(), (folder / "list.txt").string(),
                            dir.path("out.txt"), log.modeFilter, kind};
    for (const Limits& tried : limitsTried) {
        SCOPED_TRACE(tried.name);
        const RunCount count = runExtraction(job, nullptr, tried.limits);
        EXPECT_EQ(dir.read("out.txt"), expected);
        EXPECT_EQ(count.linesWritten, recordsOf(log, kind));
    }
}

// The output of an ADIF log is ADIF that another program reads: an independent reader takes it
// back, with the log's header and the records the run wrote (tests/extract/adif_read_back.js).
class ExportedAdifLogs : public ::testing::TestWithParam<Job> {};

TEST_P(ExportedAdifLogs, AreReadBackByAnIndependentAdifReader) {
#ifndef CALLSIEVE_ADIF_READER
    GTEST_SKIP() << "npm or node is not installed: no independent ADIF reader to read back with";
#else
    const auto& [log, kind] = GetParam();
    const fs::path folder = fs::path(CALLSIEVE_FORMATS) / log.fixture;
    const TempDir dir;
    const ExtractionJob job{(folder / log.log).string(), (folder / "list.txt").string(),
                            dir.path("out.txt"), log.modeFilter, kind};
    const RunCount count = runExtraction(job, nullptr);
    const std::string command = std::string(CALLSIEVE_NODE) + " " + CALLSIEVE_READ_BACK + " " +
                                CALLSIEVE_ADIF_READER + " " + job.logName + " " + job.outName +
                                " " + std::to_string(count.linesWritten) + " 2>&1";
    std::string said;
    FILE* reader = popen(command.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    for (char block[256]; std::fgets(block, sizeof block, reader) != nullptr;) {
        said += block;
    }
    const int status = pclose(reader);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(status, 0) << said;
#endif
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExportedLogs,
                         ::testing::Combine(::testing::ValuesIn(exportedLogs),
                                            ::testing::Values(JobKind::unique,
                                                              JobKind::allRecords)),
                         jobName);

INSTANTIATE_TEST_SUITE_P(Bands, ExportedLogs,
                         ::testing::Combine(::testing::ValuesIn(bandedLogs()),
                                            ::testing::Values(JobKind::perBand,
                                                              JobKind::perBandMode)),
                         jobName);

std::vector<ExportedLog> adifLogs() {
    std::vector<ExportedLog> logs;
    std::copy_if(
        std::begin(exportedLogs), std::end(exportedLogs), std::back_inserter(logs),
        [](const ExportedLog& log) { return std::string_view(log.log).ends_with(".adi"); });
    return logs;
}

// The jobs per band write the header alone from a log without bands.
INSTANTIATE_TEST_SUITE_P(Fixtures, ExportedAdifLogs,
                         ::testing::Combine(::testing::ValuesIn(adifLogs()),
                                            ::testing::Values(JobKind::unique, JobKind::allRecords,
                                                              JobKind::perBand,
                                                              JobKind::perBandMode)),
                         jobName);

std::string repeated(std::string_view text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// A record of exactly the given bytes, from its first '<' to the '>' of its <EOR>, with a
// comment that fills it.
std::string recordOfBytes(std::string_view call, std::size_t bytes) {
    const std::string head =
        "<CALL:" + std::to_string(call.size()) + ">" + std::string(call) + " <COMMENT:";
    const std::string tail = " <EOR>";
    std::size_t comment = bytes - head.size() - tail.size() - 1;
    comment -= std::to_string(comment).size();
    std::string record = head + std::to_string(comment) + ">" + std::string(comment, 'x') + tail;
    if (record.size() != bytes) {
        throw std::logic_error("no comment fills " + std::to_string(bytes) + " bytes");
    }
    return record;
}

const std::string sameLineRecords = repeated("<CALL:4>Q2CD <MODE:2>CW <EOR>", 1200);
const std::string recordAtTheLimit = recordOfBytes("Q1AB", LineFile::maxRecordLength);
const std::string textPastTheHeaderSearch =
    repeated("Q3EF 599 CW  a line of a text log, long enough that a few hundred of them fill "
             "64 KiB\r\n",
             800);

struct OddLog {
    const char* name;
    std::string log;
    std::string list;
    std::string output; // of the every-record job without a mode filter
};

void PrintTo(const OddLog& log, std::ostream* out) {
    *out << log.name;
}

const OddLog oddLogs[] = {
    {"a length past the end takes the rest of the log and is written as its length",
     "Log<EOH>\n<CALL:4>Q2CD <EOR>\n<CALL:4>Q1AB <COMMENT:50>left\nin the log\n",
     "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n<CALL:4>Q1AB <COMMENT:16>left\nin the log\n<EOR>\r\n<CALL:4>Q2CD <EOR>\r\n"},
    {"a length beyond 64 bits takes the rest of the log and is written as its length",
     "Log<EOH>\n<CALL:4>Q1AB <COMMENT:18446744073709551620:M>four <EOR>\n<CALL:4>Q2CD <EOR>\n",
     "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n<CALL:4>Q1AB <COMMENT:30:M>four <EOR>\n<CALL:4>Q2CD <EOR>\n<EOR>\r\n"},
    {"a log that begins with EOR has no header and the lone EORs are no records",
     "\r\n<EOR>\r\n<CALL:4>Q1AB\r\n<MODE:2>CW <EOR>\r\n<EOR><EOR>\r\n<CALL:4>Q2CD <EOR>\r\n",
     "Q1AB\r\nQ2CD\r\n", "<CALL:4>Q1AB\r\n<MODE:2>CW <EOR>\r\n<CALL:4>Q2CD <EOR>\r\n"},
    {"a byte-order mark before the first record is not copied",
     "\xEF\xBB\xBF<CALL:4>Q1AB\n<MODE:2>CW <EOR>\n", "Q1AB\r\n",
     "<CALL:4>Q1AB\r\n<MODE:2>CW <EOR>\r\n"},
    {"a tag of no ADIF form is text neither a field nor the start of a record",
     "Log<EOH>\n<CALL:>Q2CD <3 <CALL:4>Q1AB <EOR>\n", "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n<CALL:4>Q1AB <EOR>\r\n"},
    {"byte 26 in a value ends the log there",
     "Log<EOH>\n<CALL:4>Q1AB <COMMENT:5>ab\x1a"
     "cd <EOR>\n<CALL:4>Q2CD <EOR>\n",
     "Q1AB\r\nQ2CD\r\n", "Log<EOH>\r\n<CALL:4>Q1AB <COMMENT:2>ab<EOR>\r\n"},
    {"records on one line longer than the line limit",
     "Log<EOH>\n" + sameLineRecords + "<CALL:4>Q1AB <MODE:2>CW <EOR>\n", "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n<CALL:4>Q1AB <MODE:2>CW <EOR>\r\n" +
         repeated("<CALL:4>Q2CD <MODE:2>CW <EOR>\r\n", 1200)},
    {"a record longer than a line limit, a long NOTES field",
     "Log<EOH>\n" + recordOfBytes("Q1AB", 40000) + "\n<CALL:4>Q2CD <EOR>\n", "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n" + recordOfBytes("Q1AB", 40000) + "\r\n<CALL:4>Q2CD <EOR>\r\n"},
    {"a record as long as the limit on a longer line",
     "Log<EOH>\n<CALL:4>Q2CD <EOR>" + recordAtTheLimit + "\n", "Q1AB\r\nQ2CD\r\n",
     "Log<EOH>\r\n" + recordAtTheLimit + "\r\n<CALL:4>Q2CD <EOR>\r\n"},
    {"a text log whose EOH lies past the first 64 KiB reads as lines",
     textPastTheHeaderSearch + "Q1AB 599 <EOH>\r\n", "Q1AB\r\n", "Q1AB 599 <EOH>\r\n"},
    {"a text log that begins with a tag of no ADIF form reads as lines",
     "<Q1AB> 599 CW\r\n<Q2CD> 579 SSB\r\n", "Q1AB\r\nQ2CD\r\n",
     "<Q1AB> 599 CW\r\n<Q2CD> 579 SSB\r\n"},
    {"a lowercase Cabrillo log after a blank line with a QSO line of six fields",
     "\n  start-of-log: 3.0\nCALLSIGN: Q1AB\nqso: 14025 CW 2024-11-23 0000 Q1AB 599 05 Q2CD 599 "
     "04\nQSO: 14025 CW 2024-11-23 0001 Q2CD\nQSO:  7012 CW 2024-11-23 0002 Q9DX 599 05 Q1AB "
     "599 04\nEND-OF-LOG:\n",
     "Q1AB\r\nQ2CD\r\n",
     "\r\n  start-of-log: 3.0\r\nCALLSIGN: Q1AB\r\nQSO:  7012 CW 2024-11-23 0002 Q9DX 599 05 "
     "Q1AB 599 04\r\nqso: 14025 CW 2024-11-23 0000 Q1AB 599 05 Q2CD 599 04\r\nEND-OF-LOG:\r\n"},
};

class OddLogs : public ::testing::TestWithParam<OddLog> {};

TEST_P(OddLogs, GiveTheExpectedOutputBytes) {
    const OddLog& odd = GetParam();
    const TempDir dir;
    const ExtractionJob job{dir.write("log", odd.log), dir.write("list.txt", odd.list),
                            dir.path("out.txt"), ""};
    for (const Limits& tried : limitsTried) {
        SCOPED_TRACE(tried.name);
        runExtraction(job, nullptr, tried.limits);
        EXPECT_EQ(dir.read("out.txt"), odd.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Quirks, OddLogs, ::testing::ValuesIn(oddLogs),
                         [](const auto& info) { return caseName(info.param.name); });

// A header or one record over the limit ends the run on the error, where the member's own
// read would meet it: what was written before stays, and a header over the limit writes none.
TEST(OverLongAdif, EndsTheRunOnTheErrorKeepingWhatWasWritten) {
    const struct {
        const char* name;
        std::string log;
        std::string written;
    } cases[] = {
        {"a record one byte over the limit",
         "Log<EOH>\n<CALL:4>Q1AB <EOR>\n" + recordOfBytes("Q2CD", LineFile::maxRecordLength + 1) +
             "\n<CALL:4>Q1AB <MODE:2>CW <EOR>\n",
         "Log<EOH>\r\n<CALL:4>Q1AB <EOR>\r\n"},
        {"a header over the limit",
         "<ADIF_VER:5>3.1.4\n" +
             repeated("Exported by a logger: a line of header text, of which there are many.\n",
                      15000) +
             "<EOH>\n<CALL:4>Q1AB <EOR>\n",
         ""},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExtractionJob job{dir.write("log", c.log), dir.write("list.txt", "Q1AB\r\n"),
                                dir.path("out.txt"), ""};
        for (const Limits& tried : limitsTried) {
            SCOPED_TRACE(tried.name);
            EXPECT_THROW(runExtraction(job, nullptr, tried.limits), LineFileError);
            EXPECT_EQ(dir.read("out.txt"), c.written);
        }
    }
}

} // namespace
