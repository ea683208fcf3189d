// Whole runs over arbitrary logs and lists, each kind of job, with small limits so that members
// are served in groups of every size, held to the same job served one member a scan: the same
// output file byte for byte, a failure exactly where that fails (with the output written up to
// there), and the same counts. A log that would be read as records (ADIF, Cabrillo) is read as
// records or as lines, as the input chooses (always as records for a job per band), and the list
// as one callsign a line or by its layout. The first record and every record, over a log and a
// list read as lines, are held to the plain reference run as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "extract/extraction_run.h"
#include "files/line_ends.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "fuzz_support.h"
#include "logs/log_format.h"
#include "reference_rules.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScanLimits limitsFrom(std::uint8_t choice, bool longLines, std::uint8_t blockChoice) {
    constexpr std::size_t groupMembers[] = {1, 2, 3, 1 << 15};
    constexpr std::size_t memberBytes[] = {1, 6, 40, 16 << 20};
    constexpr std::size_t keptLineBytes[] = {1, 50, 400, 40 << 20};
    ScanLimits limits;
    limits.groupMembers = groupMembers[choice & 3];
    limits.memberBytes = memberBytes[choice >> 2 & 3];
    limits.keptLineBytes = keptLineBytes[choice >> 4 & 3];
    limits.logBlockSize = blockSizeFrom(blockChoice, longLines);
    return limits;
}

// Bits 4 and 5 of the options: the first record or every record (by bit 0), or a job per band,
// per band and mode, or the table.
JobKind kindFrom(std::uint8_t options) {
    constexpr JobKind kinds[] = {JobKind::perBand, JobKind::perBandMode, JobKind::summary};
    const int choice = options >> 4 & 3;
    if (choice == 0) {
        return (options & 1) != 0 ? JobKind::unique : JobKind::allRecords;
    }
    return kinds[choice - 1];
}

// What a run gave: its output, whether it failed, and its counts when it did not.
struct Outcome {
    std::string output;
    bool failed = false;
    RunCount count;
};

Outcome runOf(const ExtractionJob& job, const ScanLimits& limits) {
    Outcome outcome;
    try {
        outcome.count = runExtraction(job, nullptr, limits);
    } catch (const LineFileError&) {
        outcome.failed = true;
    }
    outcome.output = readAll(job.outName);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const std::uint8_t limitChoice = input.byte();
    const std::uint8_t options = input.byte();
    const bool longLines = (options & 2) != 0;
    ExtractionJob job;
    job.modeFilter = input.take(options >> 2 & 3);
    job.kind = kindFrom(options);
    job.listAsCalls = (options & 0x80) == 0;
    const std::string list = input.take(input.byte());
    job.listName = scratchFile("list", list);
    const std::string log = longLines ? input.runs() : input.rest();
    job.logName = scratchFile("log", log);
    job.logsAsLines = (options & 0x40) != 0 && !needsBands(job.kind);
    const bool readAsLines =
        job.logsAsLines ||
        recognizeLogFormat(std::string_view(log).substr(0, log.find(endOfDataMark))) ==
            LogFormat::lines;

    const ScanLimits limits = limitsFrom(limitChoice, longLines, blockChoice);
    ExtractionJob single = job;
    single.outName = scratchFile("single", "");
    ScanLimits singleLimits;
    singleLimits.groupMembers = 1;
    singleLimits.logBlockSize = limits.logBlockSize;
    const Outcome expected = runOf(single, singleLimits);
    job.outName = scratchFile("out", "");
    const Outcome grouped = runOf(job, limits);
    FUZZ_CHECK(grouped.failed == expected.failed);
    FUZZ_CHECK(grouped.output == expected.output);
    if (!grouped.failed) {
        FUZZ_CHECK(grouped.count == expected.count);
    }

    const bool unique = job.kind == JobKind::unique;
    if (!readAsLines || !job.listAsCalls || (!unique && job.kind != JobKind::allRecords)) {
        return 0;
    }
    const Reference::Run reference = Reference::extract(log, list, job.modeFilter, unique);
    FUZZ_CHECK(grouped.failed == reference.failed);
    FUZZ_CHECK(grouped.output == reference.output);
    if (!grouped.failed) {
        FUZZ_CHECK(grouped.count.listLinesRead ==
                   static_cast<std::uint64_t>(reference.listLinesRead));
        FUZZ_CHECK(grouped.count.linesWritten ==
                   static_cast<std::uint64_t>(
                       std::count(grouped.output.begin(), grouped.output.end(), '\n')));
    }
    return 0;
}
