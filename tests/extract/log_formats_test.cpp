// Whole runs over logs as loggers export them: ADIF read as records and matched on the worked
// call, Cabrillo matched on the received call. Each folder under formats/ holds one log, its
// list and the output files expected from the two jobs: f1.out (the first record per member)
// and f2.out (every record), and with a mode filter f1-MODE.out and f2-MODE.out.
#include "extract/extraction_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("no fixture file " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ExportedLog {
    const char* fixture; // folder under formats/
    const char* log;     // the log's file name in it
    const char* modeFilter;
    std::uint64_t uniqueRecords; // records the first-only job writes
    std::uint64_t allRecords;    // records the every-record job writes
};

void PrintTo(const ExportedLog& log, std::ostream* out) {
    *out << log.fixture << " mode \"" << log.modeFilter << "\"";
}

const ExportedLog exportedLogs[] = {
    {"one-record-a-line", "log.adi", "", 2, 4},
    {"one-record-a-line", "log.adi", "CW", 2, 3},
    {"two-lines-a-record", "log.adi", "", 2, 5},
    {"two-lines-a-record", "log.adi", "CW", 2, 3},
    {"one-field-a-line", "log.adi", "", 2, 4},
    {"one-field-a-line", "log.adi", "FT8", 2, 3},
    {"records-on-one-line", "log.adi", "", 2, 5},
    {"records-on-one-line", "log.adi", "CW", 2, 3},
    {"lowercase-tags", "log.adi", "", 2, 5},
    {"lowercase-tags", "log.adi", "CW", 2, 3},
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
    {"mode-and-submode", "log.adi", "", 2, 6},
    {"mode-and-submode", "log.adi", "FT4", 1, 2},
    {"mode-and-submode", "log.adi", "mfsk", 1, 2},
    {"mode-and-submode", "log.adi", "CW", 1, 1},
    {"mode-and-submode", "log.adi", "FM", 1, 1},
    {"cabrillo", "log.cbr", "", 2, 4},
    {"cabrillo", "log.cbr", "PH", 2, 2},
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

using Job = std::tuple<ExportedLog, bool>; // the log, and uniqueOnly

std::string jobName(const ::testing::TestParamInfo<Job>& info) {
    const auto& [log, uniqueOnly] = info.param;
    std::string name;
    bool wordStart = true;
    for (const char c : std::string(log.fixture)) {
        if (c == '-') {
            wordStart = true;
        } else {
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
    }
    if (*log.modeFilter != '\0') {
        name += std::string("_") + log.modeFilter;
    }
    return name + (uniqueOnly ? "_F1" : "_F2");
}

class ExportedLogs : public ::testing::TestWithParam<Job> {};

TEST_P(ExportedLogs, GiveTheExpectedOutputBytesAndRecordCount) {
    const auto& [log, uniqueOnly] = GetParam();
    const fs::path folder = fs::path(CALLSIEVE_FORMATS) / log.fixture;
    std::string expectedName = uniqueOnly ? "f1" : "f2";
    if (*log.modeFilter != '\0') {
        expectedName += std::string("-") + log.modeFilter;
    }
    const std::string expected = readFile(folder / (expectedName + ".out"));

    const TempDir dir;
    const ExtractionJob job{(folder / log.log).string(), (folder / "list.txt").string(),
                            dir.path("out.txt"), log.modeFilter, uniqueOnly};
    for (const Limits& tried : limitsTried) {
        SCOPED_TRACE(tried.name);
        const RunCount count = runExtraction(job, nullptr, tried.limits);
        EXPECT_EQ(dir.read("out.txt"), expected);
        EXPECT_EQ(count.linesWritten, uniqueOnly ? log.uniqueRecords : log.allRecords);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExportedLogs,
                         ::testing::Combine(::testing::ValuesIn(exportedLogs), ::testing::Bool()),
                         jobName);

} // namespace
