// The ADIF reader over arbitrary bytes, read in blocks of every size, held to a plain reading
// of the whole log at once: the same header, the same records with the same CALL, MODE and
// SUBMODE values, and a failure exactly where a header or record runs over the length limit.
// Every record written is a byte range of the log with its line ends outside field data
// rewritten, nothing else changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/line_ends.h"
#include "files/line_file_error.h"
#include "fuzz_support.h"
#include "logs/adif_reader.h"
#include "logs/adif_syntax.h"
#include "logs/log_format.h"
#include "logs/record_text.h"

namespace {

using AdifSyntax::Tag;
using AdifSyntax::TagKind;

constexpr std::size_t limit = LineFile::maxLineLength;
constexpr std::size_t none = std::string::npos;

struct Record {
    std::string written;
    std::vector<std::string> calls;
    std::vector<std::string> modes;
};

struct Reading {
    std::optional<std::string> header;
    std::vector<Record> records;
    bool failed = false;
};

// A tag of the whole log: one that the log's end cuts short is text.
Tag tagAt(const std::string& log, std::size_t at) {
    Tag tag = AdifSyntax::readTag(log, at);
    if (tag.kind == TagKind::incomplete) {
        tag.kind = TagKind::notATag;
    }
    return tag;
}

std::size_t dataEnd(const std::string& log, const Tag& tag) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(log.size(), tag.end + tag.dataLength));
}

// Where the tokens after a tag that is no specifier go on.
std::size_t after(const Tag& tag, std::size_t at) {
    return tag.kind == TagKind::notATag ? at + 1 : tag.end;
}

std::string rewritten(const std::string& log, std::size_t from, std::size_t to) {
    std::string out;
    AdifSyntax::appendWithLineEnds(out, std::string_view(log).substr(from, to - from));
    return out;
}

// The header: from the first tag of a log that starts with one, if an <EOH> comes before the
// first <EOR>; else from the first byte to the first <EOH>. Returns where records start, or
// none when the header runs over the limit.
std::size_t readHeader(const std::string& log, Reading& reading) {
    std::size_t first = afterByteOrderMark(log);
    while (first < log.size() && (isBlank(log[first]) || isLineEnd(log[first]))) {
        ++first;
    }
    const bool startsWithTag = first < log.size() && log[first] == '<';
    const std::size_t start = startsWithTag ? first : 0;
    if (!startsWithTag && first > limit && first < log.size()) {
        return none;
    }
    for (std::size_t at = log.find('<', start); at != none;) {
        const Tag tag = tagAt(log, at);
        if (tag.kind == TagKind::endOfHeader) {
            if (tag.end - start > limit) {
                return none;
            }
            reading.header = rewritten(log, start, tag.end);
            return tag.end;
        }
        if (tag.kind == TagKind::endOfRecord && startsWithTag) {
            return start;
        }
        at = log.find('<', tag.kind == TagKind::specifier ? dataEnd(log, tag) : after(tag, at));
    }
    return log.size() - start > limit ? none : start;
}

// The record whose first specifier is at `start`; returns where reading goes on, or none when
// the record runs over the limit. A record that reaches the data end without <EOR> ends at its
// last field's data; all that it held to the data end counts against the limit.
std::size_t readRecord(const std::string& log, std::size_t start, Reading& reading) {
    std::optional<std::string> call;
    std::optional<std::string> mode;
    std::optional<std::string> submode;
    std::size_t recordEnd = none;
    for (std::size_t at = start; recordEnd == none;) {
        const Tag tag = tagAt(log, at); // a specifier
        const std::size_t end = dataEnd(log, tag);
        const std::string value(trimBlanks(std::string_view(log).substr(tag.end, end - tag.end)));
        for (auto [name, field] :
             {std::pair{"CALL", &call}, {"MODE", &mode}, {"SUBMODE", &submode}}) {
            if (AdifSyntax::isName(tag.name, name) && !*field) {
                *field = value;
            }
        }
        // Text and tags up to the next specifier or the <EOR>.
        for (at = log.find('<', end); at != none;) {
            const Tag next = tagAt(log, at);
            if (next.kind == TagKind::specifier) {
                break;
            }
            if (next.kind == TagKind::endOfRecord) {
                recordEnd = next.end;
                break;
            }
            at = log.find('<', after(next, at));
        }
        if (at == none) {
            if (log.size() - start > limit) {
                return none;
            }
            recordEnd = end;
        }
    }
    if (recordEnd - start > limit) {
        return none;
    }
    Record record{rewritten(log, start, recordEnd), {}, {}};
    if (call) {
        record.calls.push_back(*call);
    }
    for (const auto& value : {mode, submode}) {
        if (value) {
            record.modes.push_back(*value);
        }
    }
    reading.records.push_back(record);
    return recordEnd;
}

Reading readWhole(const std::string& log) {
    Reading reading;
    std::size_t at = readHeader(log, reading);
    reading.failed = at == none;
    while (at != none && (at = log.find('<', at)) != none) {
        const Tag tag = tagAt(log, at);
        at = tag.kind == TagKind::specifier ? readRecord(log, at, reading) : after(tag, at);
        if (at == none) {
            reading.failed = true;
        }
    }
    return reading;
}

Reading readInBlocks(const std::string& path, std::size_t blockSize) {
    Reading reading;
    LineFile log(blockSize);
    log.openForReading(path);
    AdifReader reader(log);
    try {
        reader.readHeader([&](std::string_view line) { reading.header = std::string(line); },
                          [] {});
        while (const LogRecord* record = reader.next()) {
            reading.records.push_back({std::string(reader.written()),
                                       {record->calls.begin(), record->calls.end()},
                                       {record->modes.begin(), record->modes.end()}});
        }
    } catch (const LineFileError&) {
        reading.failed = true;
    }
    return reading;
}

std::string withoutLineEnds(std::string text) {
    std::erase_if(text, isLineEnd);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const bool longRecords = (input.byte() & 1) != 0;
    const std::string bytes = longRecords ? input.runs() : input.rest();
    const std::string log = bytes.substr(0, bytes.find(endOfDataMark));
    // The program reads a log with the ADIF reader only when its start tells it is one: a log
    // that starts with a `<` of no well-formed tag is read as lines.
    if (recognizeLogFormat(log) != LogFormat::adif) {
        return 0;
    }

    const Reading expected = readWhole(log);
    const Reading got =
        readInBlocks(scratchFile("log.adi", bytes), blockSizeFrom(blockChoice, longRecords));
    FUZZ_CHECK(got.failed == expected.failed);
    FUZZ_CHECK(got.header == expected.header);
    FUZZ_CHECK(got.records.size() == expected.records.size());
    for (std::size_t i = 0; i < got.records.size(); ++i) {
        const Record& record = got.records[i];
        FUZZ_CHECK(record.written == expected.records[i].written);
        FUZZ_CHECK(record.calls == expected.records[i].calls);
        FUZZ_CHECK(record.modes == expected.records[i].modes);
        // Nothing but line ends changed: the bytes between them are the log's, in order.
        FUZZ_CHECK(withoutLineEnds(log).find(withoutLineEnds(record.written)) != none);
    }
    return 0;
}
