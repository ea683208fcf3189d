// LineFile reading arbitrary bytes in random small blocks, held to a plain line cutter: line by
// line with atEnd between reads, or in runs of whole lines as the member scan reads the log; a
// file that starts as UTF-16 held to its text decoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/line_file.h"
#include "files/line_file_error.h"
#include "fuzz_support.h"
#include "reference_rules.h"

namespace {

// Alternates atEnd and readLine as the run reads its list; checks every answer.
void readLineByLine(LineFile& file, const Reference::Lines& expected, std::uint8_t pattern) {
    for (std::size_t i = 0;; ++i) {
        const bool last = i == expected.lines.size();
        // Some reads are made without asking atEnd first; atEnd may be asked twice.
        if (last || (pattern >> (i % 8) & 1) != 0) {
            FUZZ_CHECK(file.atEnd() == (last && !expected.tooLong));
            FUZZ_CHECK(file.atEnd() == (last && !expected.tooLong));
        }
        if (last) {
            bool failed = false;
            try {
                file.readLine();
            } catch (const LineFileError&) {
                failed = true;
            }
            FUZZ_CHECK(failed);
            return;
        }
        FUZZ_CHECK(file.readLine() == expected.lines[i]);
    }
}

bool endsLine(std::string_view bytes) {
    return bytes.back() == '\r' || bytes.back() == '\n';
}

// Reads runs of whole lines to the end: together they are the data, cut at line ends only.
void readWholeLines(LineFile& file, const std::string& bytes, const Reference::Lines& expected) {
    const std::size_t dataEnd = std::min(bytes.find('\x1a'), bytes.size());
    std::string read;
    bool failed = false;
    bool lastEndsLine = true;
    while (!file.atEnd()) {
        FUZZ_CHECK(lastEndsLine); // only the last run may end without a line end
        try {
            const std::string_view run = file.readWholeLines();
            FUZZ_CHECK(!run.empty());
            read += run;
            lastEndsLine = endsLine(run);
        } catch (const LineFileError&) {
            failed = true;
            break;
        }
    }
    FUZZ_CHECK(failed == expected.tooLong);
    FUZZ_CHECK(Reference::cutLines(read).lines == expected.lines);
    if (!failed) {
        FUZZ_CHECK(read == bytes.substr(0, dataEnd));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const std::uint8_t options = input.byte();
    const std::uint8_t pattern = input.byte();
    const bool longLines = (options & 2) != 0;
    const std::string bytes = longLines ? input.runs() : input.rest();

    // A UTF-16 file is read as its text.
    const std::string text = Reference::textOfFile(bytes);
    const Reference::Lines expected = Reference::cutLines(text);
    LineFile file(blockSizeFrom(blockChoice, longLines));
    file.openForReading(scratchFile("log", bytes));
    FUZZ_CHECK(file.sizeInBytes() == static_cast<std::int32_t>(bytes.size()));
    if ((options & 1) != 0) {
        readWholeLines(file, text, expected);
    } else {
        readLineByLine(file, expected, pattern);
    }
    FUZZ_CHECK(file.sizeInBytes() == static_cast<std::int32_t>(bytes.size()));
    return 0;
}
