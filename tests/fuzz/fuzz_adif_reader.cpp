// The ADIF reader over arbitrary bytes, read in blocks of every size, held to a plain reading
// of the whole log at once with a tag reader and a line-end writer of its own: the same header,
// the same records with the same texts and written bytes, and a failure exactly where a header
// or record runs over the length limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_file_error.h"
#include "files/utf16_text.h"
#include "fuzz_support.h"
#include "logs/adif_reader.h"
#include "logs/log_format.h"

namespace {

constexpr std::size_t limit = LineFile::maxRecordLength;
constexpr std::size_t none = std::string::npos;

struct Record {
    std::string written;
    std::vector<std::string> calls;
    std::vector<std::string> modes;
    std::string band;
    std::string freq;
    std::string date;

    bool operator==(const Record&) const = default;
};

struct Reading {
    std::optional<std::string> header;
    std::vector<Record> records;
    bool failed = false;
};

bool isNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// A tag read from its `<` within the bytes: <NAME>, or a field <NAME:LEN> or <NAME:LEN:T>. A tag
// that the bytes end before it closes, or longer than the limit, is text.
struct Tag {
    enum Kind { text, field, endOfRecord, endOfHeader, other } kind = text;
    std::size_t end = 0;
    std::string name;
    std::uint64_t length = 0;
    std::string type; // ":T", or empty
};

Tag tagIn(std::string_view bytes, std::size_t at) {
    const auto nameEnd = [&](std::size_t i) {
        while (i < bytes.size() && isNameByte(bytes[i])) {
            ++i;
        }
        return i;
    };
    Tag tag;
    std::size_t i = nameEnd(at + 1);
    if (i == at + 1 || i == bytes.size() || (bytes[i] != '>' && bytes[i] != ':')) {
        return {};
    }
    tag.name = upper(bytes.substr(at + 1, i - at - 1));
    if (bytes[i] == '>') {
        tag.kind = tag.name == "EOR"   ? Tag::endOfRecord
                   : tag.name == "EOH" ? Tag::endOfHeader
                                       : Tag::other;
    } else {
        const std::size_t digits = ++i;
        for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
            tag.length =
                std::min<std::uint64_t>(std::uint64_t{1} << 48, tag.length * 10 + (bytes[i] - '0'));
        }
        if (i == digits) {
            return {};
        }
        if (i < bytes.size() && bytes[i] == ':') {
            const std::size_t type = nameEnd(i + 1);
            if (type == i + 1) {
                return {};
            }
            tag.type = bytes.substr(i, type - i);
            i = type;
        }
        if (i == bytes.size() || bytes[i] != '>') {
            return {};
        }
        tag.kind = Tag::field;
    }
    tag.end = i + 1;
    return tag.end - at > limit ? Tag{} : tag;
}

bool isAdifTag(const Tag& tag) {
    return tag.kind == Tag::field || tag.kind == Tag::endOfRecord || tag.kind == Tag::endOfHeader;
}

std::size_t dataEnd(std::string_view bytes, const Tag& tag) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), tag.end + tag.length));
}

// Where the text goes on after a tag that is not a field.
std::size_t after(const Tag& tag, std::size_t at) {
    return tag.kind == Tag::text ? at + 1 : tag.end;
}

// Line ends outside field data as CR LF, the data as it is.
std::string written(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '<') {
            const Tag tag = tagIn(bytes, i);
            if (tag.kind == Tag::field) {
                out.append(bytes.substr(i, dataEnd(bytes, tag) - i));
                i = dataEnd(bytes, tag);
                continue;
            }
        }
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            i += bytes.substr(i, 2) == "\r\n" ? 2 : 1;
            out += "\r\n";
        } else {
            out += bytes[i++];
        }
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// The first tag at or after `from` in the bytes for which `stop` holds, fields passed over by
// their lengths: its `<`, or none.
template <typename Stop> std::size_t findTag(std::string_view bytes, std::size_t from, Stop stop) {
    for (std::size_t at = bytes.find('<', from); at != none;) {
        const Tag tag = tagIn(bytes, at);
        if (stop(tag)) {
            return at;
        }
        if (tag.kind == Tag::field && tag.length > bytes.size() - tag.end) {
            return none; // its data runs past the bytes
        }
        at = bytes.find('<', tag.kind == Tag::field ? dataEnd(bytes, tag) : after(tag, at));
    }
    return none;
}

// The header and where records start; none when the header runs over the limit. A log that
// starts with a tag (after a byte-order mark, blanks and line ends, within the first 64 KiB)
// has a header only when an <EOH> comes before the first <EOR>. Any other log's header ends at
// an <EOH> within its first 64 KiB, or without one is the text before its first tag, ended with
// <EOH> in the output.
std::size_t readHeader(std::string_view log, Reading& reading) {
    const std::string_view start = log.substr(0, formatBytes);
    const std::size_t from = start.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t text = from;
    while (text < start.size() && (start[text] == ' ' || start[text] == '\t' ||
                                   start[text] == '\r' || start[text] == '\n')) {
        ++text;
    }
    if (text < start.size() && start[text] == '<' && isAdifTag(tagIn(start, text))) {
        const std::size_t end = findTag(log, text, [](const Tag& tag) {
            return tag.kind == Tag::endOfHeader || tag.kind == Tag::endOfRecord;
        });
        if (end == none || tagIn(log, end).kind == Tag::endOfRecord) {
            return text;
        }
        const std::size_t headerEnd = tagIn(log, end).end;
        if (headerEnd - text > limit) {
            return none;
        }
        reading.header = written(log.substr(text, headerEnd - text));
        return headerEnd;
    }
    const std::size_t end =
        findTag(start, from, [](const Tag& tag) { return tag.kind == Tag::endOfHeader; });
    if (end != none) {
        const std::size_t headerEnd = tagIn(start, end).end;
        reading.header = written(log.substr(from, headerEnd - from));
        return headerEnd;
    }
    std::size_t first = from;
    while (first < start.size() && !(start[first] == '<' && isAdifTag(tagIn(start, first)))) {
        ++first;
    }
    reading.header = written(trimmed(log.substr(from, first - from))) + "\r\n<EOH>";
    return first;
}

// The record whose first field is at `start`: up to its <EOR>, or to the end of its last field's
// data at the data end (written with the length of the data that field has, and <EOR>). Fields
// that end at an <EOH> are a header and no record. Returns where reading goes on, or none when
// the record runs over the limit; at the data end, all that is left counts.
std::size_t readRecord(std::string_view log, std::size_t start, Reading& reading) {
    Record record;
    std::vector<std::string> seen;
    std::optional<std::string> mode;
    std::optional<std::string> submode;
    std::size_t fieldsEnd = start;
    std::size_t lastTag = start;
    Tag last;
    std::size_t goesOn = log.size();
    for (std::size_t at = start; at != none;) {
        const Tag tag = tagIn(log, at);
        if (tag.kind == Tag::endOfRecord || tag.kind == Tag::endOfHeader) {
            if (tag.end - start > limit) {
                return none;
            }
            if (tag.kind == Tag::endOfHeader) {
                return tag.end;
            }
            record.written = written(log.substr(start, tag.end - start));
            fieldsEnd = none;
            goesOn = tag.end;
            break;
        }
        if (tag.kind != Tag::field) {
            at = log.find('<', after(tag, at));
            continue;
        }
        const std::string value = trimmed(log.substr(tag.end, dataEnd(log, tag) - tag.end));
        if (std::find(seen.begin(), seen.end(), tag.name) == seen.end()) {
            seen.push_back(tag.name);
            if (tag.name == "CALL") {
                record.calls.push_back(value);
            } else if (tag.name == "MODE") {
                mode = value;
            } else if (tag.name == "SUBMODE") {
                submode = value;
            } else if (tag.name == "BAND") {
                record.band = value;
            } else if (tag.name == "FREQ") {
                record.freq = value;
            } else if (tag.name == "QSO_DATE") {
                record.date = value;
            }
        }
        lastTag = at;
        last = tag;
        fieldsEnd = dataEnd(log, tag);
        at = log.find('<', fieldsEnd);
    }
    if (fieldsEnd != none) {
        if (log.size() - start > limit) {
            return none;
        }
        const std::size_t data = fieldsEnd - last.end;
        const bool cut = data < last.length;
        record.written = written(log.substr(start, (cut ? lastTag : fieldsEnd) - start)) +
                         (cut ? "<" + std::string(log.substr(lastTag + 1, last.name.size())) + ":" +
                                    std::to_string(data) + last.type + ">" +
                                    std::string(log.substr(last.end, data))
                              : "") +
                         "<EOR>";
    }
    for (const auto& value : {mode, submode}) {
        if (value) {
            record.modes.push_back(*value);
        }
    }
    reading.records.push_back(record);
    return goesOn;
}

Reading readWhole(std::string_view log) {
    Reading reading;
    std::size_t at = readHeader(log, reading);
    reading.failed = at == none;
    while (at != none && (at = log.find('<', at)) != none) {
        const Tag tag = tagIn(log, at);
        at = tag.kind == Tag::field ? readRecord(log, at, reading) : after(tag, at);
        reading.failed = at == none;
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
        while (const LogRecord* record = reader.next([] {})) {
            reading.records.push_back({std::string(reader.written()),
                                       {record->calls.begin(), record->calls.end()},
                                       {record->modes.begin(), record->modes.end()},
                                       std::string(record->band),
                                       std::string(record->freq),
                                       std::string(record->date)});
        }
    } catch (const LineFileError&) {
        reading.failed = true;
    }
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const bool longRecords = (input.byte() & 1) != 0;
    const std::string bytes = longRecords ? input.runs() : input.rest();
    const std::string log = bytes.substr(0, bytes.find('\x1A'));
    // The program reads a log with the ADIF reader only when its start tells it is one. A
    // UTF-16 log reaches the reader decoded, which the reading of whole bytes here does not do.
    if (Utf16Text::startsText(bytes) || recognizeLogFormat(log) != LogFormat::adif) {
        return 0;
    }
    const Reading expected = readWhole(log);
    const Reading got =
        readInBlocks(scratchFile("log.adi", bytes), blockSizeFrom(blockChoice, longRecords));
    FUZZ_CHECK(got.failed == expected.failed);
    FUZZ_CHECK(got.header == expected.header);
    FUZZ_CHECK(got.records == expected.records);
    return 0;
}
