// One member's pass over an arbitrary log, read in random block sizes, held to the log read line
// by line with the plain match rules: the same records in the same order, and a failure at the
// same line. A log that starts as UTF-16 is held to its text decoded.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "extract/member_scan.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "fuzz_support.h"
#include "reference_rules.h"

namespace {

struct Outcome {
    std::vector<std::string> records;
    bool failed = false;
};

Outcome expectedPass(const std::string& log, const std::string& member, const std::string& mode,
                     bool uniqueOnly) {
    const Reference::Lines lines = Reference::cutLines(log);
    Outcome outcome;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        if (Reference::accepts(Reference::textOf(lines, i, Reference::markLength(log)), member,
                               mode)) {
            outcome.records.push_back(lines.lines[i]);
            if (uniqueOnly) {
                return outcome;
            }
        }
    }
    outcome.failed = lines.tooLong;
    return outcome;
}

// A member comes from a list line, so it holds no line end and no end-of-data mark.
std::string asMember(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const std::uint8_t options = input.byte();
    const std::string member = asMember(input.take(options % 8));
    const std::string mode = input.take(input.byte() % 4);
    const bool uniqueOnly = (options & 8) != 0;
    const bool longLines = (options & 16) != 0;
    const std::string log = longLines ? input.runs() : input.rest();

    const Outcome expected = expectedPass(Reference::textOfFile(log), member, mode, uniqueOnly);
    LineFile file(blockSizeFrom(blockChoice, longLines));
    file.openForReading(scratchFile("log", log));
    Outcome scanned;
    try {
        findMemberRecords(
            file, {member}, mode, uniqueOnly,
            [&](std::string_view line) { scanned.records.emplace_back(line); }, [] {});
    } catch (const LineFileError&) {
        scanned.failed = true;
    }
    FUZZ_CHECK(scanned.records == expected.records);
    FUZZ_CHECK(scanned.failed == expected.failed);
    return 0;
}
