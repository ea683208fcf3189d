// Whole runs over arbitrary logs and lists, with small limits so that members are served in
// groups of every size, held to the plain reference run: the same output file byte for byte,
// a failure exactly where the reference fails (with the output written up to there), and the
// same counts. A log that would be read as records (ADIF, Cabrillo) is read as lines.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const std::uint8_t limitChoice = input.byte();
    const std::uint8_t options = input.byte();
    const bool uniqueOnly = (options & 1) != 0;
    const bool longLines = (options & 2) != 0;
    ExtractionJob job;
    job.modeFilter = input.take(options >> 2 & 3);
    job.kind = uniqueOnly ? JobKind::unique : JobKind::allRecords;
    // The reference reads the list as one callsign a line, whatever its layout.
    job.listAsCalls = true;
    const std::string list = input.take(input.byte());
    job.listName = scratchFile("list", list);
    const std::string log = longLines ? input.runs() : input.rest();
    job.logName = scratchFile("log", log);
    job.logsAsLines =
        recognizeLogFormat(std::string_view(log).substr(0, log.find(endOfDataMark))) !=
        LogFormat::lines;
    job.outName = scratchFile("out", "");

    const Reference::Run expected = Reference::extract(log, list, job.modeFilter, uniqueOnly);
    RunCount count;
    bool failed = false;
    try {
        count = runExtraction(job, nullptr, limitsFrom(limitChoice, longLines, blockChoice));
    } catch (const LineFileError&) {
        failed = true;
    }
    FUZZ_CHECK(failed == expected.failed);
    const std::string output = readAll(job.outName);
    FUZZ_CHECK(output == expected.output);
    if (!failed) {
        FUZZ_CHECK(count.listLinesRead == static_cast<std::uint64_t>(expected.listLinesRead));
        FUZZ_CHECK(count.linesWritten ==
                   static_cast<std::uint64_t>(std::count(output.begin(), output.end(), '\n')));
    }
    return 0;
}
