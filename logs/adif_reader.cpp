#include "logs/adif_reader.h"

#include "files/byte_scan.h"
#include "files/line_ends.h"
#include "logs/log_format.h"
#include "logs/record_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

using AdifSyntax::Tag;
using AdifSyntax::TagKind;

namespace {

constexpr std::size_t none = std::string_view::npos;

// The next `<` from `from`. Between the fields of a record it is mostly a byte or two away:
// those are looked at before the library's search is called.
std::size_t nextAngle(std::string_view bytes, std::size_t from) {
    constexpr std::size_t nearBytes = 8;
    const std::size_t near = std::min(bytes.size(), from + nearBytes);
    for (; from < near; ++from) {
        if (bytes[from] == '<') {
            return from;
        }
    }
    return bytes.find('<', from);
}

// The first field, <EOR> or <EOH> in the bytes from `from`; their end when there is none.
std::size_t firstTag(std::string_view bytes, std::size_t from) {
    const AdifSyntax::TagWalk walk = AdifSyntax::walkTags(
        bytes, from, [](const Tag& tag, std::size_t) { return !AdifSyntax::isAdifTag(tag.kind); });
    return walk.stopped ? walk.at : bytes.size();
}

// Where a record or a header goes on after a tag that is not a field.
std::size_t afterTag(const Tag& tag, std::size_t at) {
    return tag.kind == TagKind::notATag ? at + 1 : tag.end;
}

} // namespace

// More bytes behind those held; false at the data end. The log fails when the bytes held are
// over the record limit: a header or record starts at the first of them.
bool AdifReader::readMore() {
    if (dataEnded_) {
        return false;
    }
    const std::size_t before = held_.size();
    held_ = log_.readMoreBytes();
    dataEnded_ = held_.size() == before;
    return !dataEnded_;
}

void AdifReader::take(std::size_t count) {
    log_.takeBytes(count);
    held_.remove_prefix(count);
}

// The next `<` from `from`, reading on; none at the data end.
std::size_t AdifReader::findAngle(std::size_t from) {
    for (;;) {
        const std::size_t at = nextAngle(held_, from);
        if (at != none) {
            return at;
        }
        from = held_.size();
        if (!readMore()) {
            return none;
        }
    }
}

// The tag at the `<` at `at`, read whole; a tag that the data end cuts short is text.
Tag AdifReader::tagAt(std::size_t at) {
    for (;;) {
        Tag tag = AdifSyntax::readTag(held_, at);
        if (tag.kind != TagKind::incomplete) {
            return tag;
        }
        if (!readMore()) {
            return {};
        }
    }
}

// Where the specifier's data ends: LEN bytes on, or at the data end if that comes first.
std::size_t AdifReader::dataEnd(const Tag& tag) {
    const std::uint64_t end = tag.end + tag.dataLength;
    while (end > held_.size() && readMore()) {
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(end, held_.size()));
}

// The first `end` bytes held, a header or a record: the one place where its length is held to
// the limit.
std::string_view AdifReader::held(std::size_t end) const {
    if (end > LineFile::maxRecordLength) {
        log_.failOnLongRecord();
    }
    return held_.substr(0, end);
}

// Where the header that starts the bytes held ends, after its <EOH>, reading on up to the
// limit; none when an <EOR> or the data end comes first.
std::size_t AdifReader::headerEnd() {
    using Stop = AdifSyntax::HeaderScan::Stop;
    for (std::size_t from = 0;;) {
        const AdifSyntax::HeaderScan scan = AdifSyntax::scanHeader(held_, from, true);
        if (scan.stop != Stop::bytesEnd) {
            return scan.stop == Stop::headerEnd ? scan.at : none;
        }
        from = scan.at;
        if (!readMore()) {
            return none;
        }
    }
}

// A log whose text (after a byte-order mark, blanks and line ends) starts with a tag has a
// header only when an <EOH> comes before the first <EOR>, and then from that tag on. Any other
// log's header runs from its first byte to an <EOH> within the bytes its format is told from,
// or, without one, is the text before the first tag.
void AdifReader::readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) {
    heartbeat();
    held_ = log_.unreadBytes();
    dataEnded_ = false;
    while (held_.size() < formatBytes && readMore()) {
    }
    const std::string_view start = held_.substr(0, formatBytes);
    const std::size_t from = afterByteOrderMark(start);
    const std::size_t text = static_cast<std::size_t>(
        std::find_if(start.begin() + static_cast<std::ptrdiff_t>(from), start.end(),
                     [](char c) { return !isBlank(c) && !isLineEnd(c); }) -
        start.begin());
    written_.clear();
    if (text < start.size() && firstTag(start, text) == text) {
        take(text);
        const std::size_t end = headerEnd();
        if (end == none) {
            return; // records from the start
        }
        AdifSyntax::appendWithLineEnds(written_, held(end));
        take(end);
    } else if (const AdifSyntax::HeaderScan scan = AdifSyntax::scanHeader(start, from, false);
               scan.stop == AdifSyntax::HeaderScan::Stop::headerEnd) {
        AdifSyntax::appendWithLineEnds(written_, held(scan.at).substr(from));
        take(scan.at);
    } else {
        // The output ends such a header with <EOH>, so that a reader of it takes no record
        // into the header.
        const std::size_t first = firstTag(start, from);
        AdifSyntax::appendWithLineEnds(written_, trimBlanksAndLineEnds(held(first).substr(from)));
        take(first);
        written_.append("\r\n<EOH>");
    }
    onLine(written_);
}

// Passes over the text up to the next field, which starts a record, beating at every block of
// it; returns that field's tag, or none at the data end.
std::optional<Tag> AdifReader::skipToRecord(const Heartbeat& heartbeat) {
    for (;;) {
        const std::size_t at = nextAngle(held_, 0);
        if (at == none) {
            take(held_.size());
            heartbeat();
            if (!readMore()) {
                return std::nullopt;
            }
            continue;
        }
        take(at);
        const Tag tag = tagAt(0);
        if (tag.kind == TagKind::specifier) {
            return tag;
        }
        take(afterTag(tag, 0));
    }
}

const LogRecord* AdifReader::next(const Heartbeat& heartbeat) {
    while (const std::optional<Tag> first = skipToRecord(heartbeat)) {
        if (readRecord(*first)) {
            return &record_;
        }
    }
    return nullptr;
}

// The record whose first field, `tag`, starts the bytes held, up to its <EOR> or, without one,
// to the end of its last field's data; false, with its bytes taken, when its fields end at an
// <EOH>: they were a header.
bool AdifReader::readRecord(Tag tag) {
    call_ = mode_ = submode_ = band_ = freq_ = date_ = cutTag_ = {};
    std::size_t fieldsEnd = 0;
    for (std::size_t at = 0;;) {
        if (tag.kind == TagKind::specifier) {
            // Note the fields that the match looks at, pass over the data (which may read
            // more, moving the bytes held: the name is looked at first).
            Span* field = fieldFor(tag.name);
            const std::size_t end = dataEnd(tag);
            if (field != nullptr && !field->found) {
                *field = {tag.end, end, true};
            }
            if (end - tag.end < tag.dataLength) {
                cutTag_ = {at, tag.end, true};
            }
            fieldsEnd = end;
            at = findAngle(end);
        } else if (tag.kind == TagKind::endOfRecord) {
            endsWithEor_ = true;
            finish(tag.end);
            return true;
        } else if (tag.kind == TagKind::endOfHeader) { // a header, held to the limit as a record is
            take(held(tag.end).size());
            return false;
        } else {
            at = findAngle(afterTag(tag, at));
        }
        if (at == none) {
            break;
        }
        tag = tagAt(at);
    }
    endsWithEor_ = false;
    finish(fieldsEnd);
    return true;
}

// A tag's name of N bytes as one word folded to one case (ByteScan::caseFolded), the first byte
// the lowest (a little-endian load).
template <std::size_t N> constexpr ByteScan::Word foldedName(std::string_view name) {
    ByteScan::Word word = 0;
    for (std::size_t i = 0; i < N; ++i) {
        word |= ByteScan::Word{static_cast<unsigned char>(name[i])} << (8 * i);
    }
    return ByteScan::caseFolded(word, N);
}

template <std::size_t N> ByteScan::Word loadFoldedName(std::string_view name) {
    ByteScan::Word word = 0;
    std::memcpy(&word, name.data(), N);
    return ByteScan::caseFolded(word, N);
}

// The field of the record that a specifier's name stands for, if it is one the record gives.
AdifReader::Span* AdifReader::fieldFor(std::string_view name) {
    switch (name.size()) {
    case 4:
        switch (loadFoldedName<4>(name)) {
        case foldedName<4>("CALL"):
            return &call_;
        case foldedName<4>("MODE"):
            return &mode_;
        case foldedName<4>("BAND"):
            return &band_;
        case foldedName<4>("FREQ"):
            return &freq_;
        default:
            return nullptr;
        }
    case 7:
        return loadFoldedName<7>(name) == foldedName<7>("SUBMODE") ? &submode_ : nullptr;
    case 8:
        return loadFoldedName<8>(name) == foldedName<8>("QSO_DATE") ? &date_ : nullptr;
    default:
        return nullptr;
    }
}

void AdifReader::finish(std::size_t end) {
    recordBytes_ = held(end);
    const auto value = [&](const Span& span) {
        return trimBlanksAndLineEnds(recordBytes_.substr(span.from, span.to - span.from));
    };
    std::size_t calls = 0;
    if (call_.found) {
        calls_[calls++] = value(call_);
    }
    std::size_t modes = 0;
    for (const Span* span : {&mode_, &submode_}) {
        if (span->found) {
            modes_[modes++] = value(*span);
        }
    }
    record_.calls = std::span(calls_).first(calls);
    record_.modes = std::span(modes_).first(modes);
    record_.band = value(band_);
    record_.mode = value(mode_);
    record_.freq = value(freq_);
    record_.date = value(date_);
    take(end);
}

// A field that the data end cut short is written with the length of the data it has, and a
// record without <EOR> gets one: the output stays ADIF that another reader can take.
std::string_view AdifReader::written() {
    written_.clear();
    if (cutTag_.found) {
        AdifSyntax::appendWithLineEnds(written_, recordBytes_.substr(0, cutTag_.from));
        AdifSyntax::appendWithDataLength(
            written_, recordBytes_.substr(cutTag_.from, cutTag_.to - cutTag_.from),
            recordBytes_.size() - cutTag_.to);
        written_.append(recordBytes_.substr(cutTag_.to));
    } else {
        AdifSyntax::appendWithLineEnds(written_, recordBytes_);
    }
    if (!endsWithEor_) {
        written_.append("<EOR>");
    }
    return written_;
}
