#include "logs/adif_reader.h"

#include "files/line_ends.h"
#include "logs/record_text.h"

#include <algorithm>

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

} // namespace

// More bytes behind those held. Within a header or a record every byte held from the first is
// part of it, so holding more than the limit and needing more is a header or record over it.
bool AdifReader::readMore(bool withinRecord) {
    if (dataEnded_) {
        return false;
    }
    if (withinRecord && held_.size() > LineFile::maxLineLength) {
        log_.failOnLongRecord();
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

// The next `<` from `from`, or none at the data end. Outside a record, the text before it is
// taken: nothing of it is kept.
std::size_t AdifReader::findTagStart(std::size_t from, bool withinRecord) {
    for (;;) {
        const std::size_t at = nextAngle(held_, from);
        if (at != none) {
            return at;
        }
        if (withinRecord) {
            from = held_.size();
        } else {
            take(held_.size());
            from = 0;
        }
        if (!readMore(withinRecord)) {
            return none;
        }
    }
}

// The tag at the `<` at `at`, read whole; a tag that the data end cuts short is text. Outside a
// record the text before it is taken first, which moves `at`.
Tag AdifReader::tagAt(std::size_t& at, bool withinRecord) {
    for (;;) {
        Tag tag = AdifSyntax::readTag(held_, at);
        if (tag.kind != TagKind::incomplete) {
            return tag;
        }
        if (!withinRecord) {
            take(at);
            at = 0;
        }
        if (!readMore(withinRecord)) {
            return {};
        }
    }
}

// Where the specifier's data ends: LEN bytes on, or at the data end if that comes first.
std::size_t AdifReader::dataEnd(const Tag& tag) {
    const std::uint64_t end = tag.end + tag.dataLength;
    while (end > held_.size() && readMore(true)) {
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(end, held_.size()));
}

// A log whose text starts with a tag has a header only when an <EOH> comes before the first
// <EOR>, and then from that tag on; any other log's header runs from its first byte to the
// first <EOH>.
void AdifReader::readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) {
    heartbeat();
    held_ = log_.unreadBytes();
    dataEnded_ = false;
    const bool startsWithTag = skipBlankStart();
    for (std::size_t at = findTagStart(0, true); at != none;) {
        const Tag tag = tagAt(at, true);
        std::size_t from = at + 1;
        if (tag.kind == TagKind::endOfHeader) {
            if (tag.end > LineFile::maxLineLength) {
                log_.failOnLongRecord();
            }
            written_.clear();
            AdifSyntax::appendWithLineEnds(written_, held_.substr(0, tag.end));
            take(tag.end);
            onLine(written_);
            return;
        }
        if (tag.kind == TagKind::endOfRecord && startsWithTag) {
            return; // records from the start: no header
        }
        if (tag.kind == TagKind::specifier) {
            from = dataEnd(tag);
        } else if (tag.kind != TagKind::notATag) {
            from = tag.end;
        }
        at = findTagStart(from, true);
    }
}

// Whether the log's text, after a byte-order mark, blanks and line ends, starts with `<`; if
// it does, what stands before it is taken. Fails when another text comes after more blanks
// than a header may hold.
bool AdifReader::skipBlankStart() {
    while (held_.size() < byteOrderMark.size() && readMore(false)) {
    }
    std::size_t from = afterByteOrderMark(held_);
    bool blanksTaken = false;
    for (;;) {
        const auto text =
            std::find_if(held_.begin() + static_cast<std::ptrdiff_t>(from), held_.end(),
                         [](char c) { return !isBlank(c) && !isLineEnd(c); });
        if (text != held_.end()) {
            const bool startsWithTag = *text == '<';
            if (startsWithTag) {
                take(static_cast<std::size_t>(text - held_.begin()));
            } else if (blanksTaken) {
                log_.failOnLongRecord();
            }
            return startsWithTag;
        }
        from = held_.size();
        if (held_.size() > LineFile::maxLineLength) {
            take(held_.size());
            from = 0;
            blanksTaken = true;
        }
        if (!readMore(false)) {
            return false;
        }
    }
}

const LogRecord* AdifReader::next() {
    std::size_t at = 0;
    Tag tag;
    for (;;) {
        at = findTagStart(at, false);
        if (at == none) {
            return nullptr;
        }
        tag = tagAt(at, false);
        if (tag.kind == TagKind::specifier) {
            break;
        }
        at = tag.kind == TagKind::notATag ? at + 1 : tag.end;
    }
    take(at);
    tag.end -= at;
    call_ = mode_ = submode_ = band_ = freq_ = date_ = {};
    for (;;) {
        // A specifier: note the fields that the match looks at, pass over its data.
        Span* field = fieldFor(tag.name);
        const std::size_t dataStart = tag.end;
        const std::size_t end = dataEnd(tag);
        if (field != nullptr && !field->found) {
            *field = {dataStart, end, true};
        }
        at = findTagStart(end, true);
        for (;;) {
            if (at == none) {
                return finish(end); // a last record without <EOR>
            }
            tag = tagAt(at, true);
            if (tag.kind == TagKind::specifier) {
                break;
            }
            if (tag.kind == TagKind::endOfRecord) {
                return finish(tag.end);
            }
            at = findTagStart(tag.kind == TagKind::notATag ? at + 1 : tag.end, true);
        }
    }
}

// The field of the record that a specifier's name stands for, if it is one the match uses.
AdifReader::Span* AdifReader::fieldFor(std::string_view name) {
    switch (name.size()) {
    case 4:
        return AdifSyntax::isName(name, "CALL")   ? &call_
               : AdifSyntax::isName(name, "MODE") ? &mode_
               : AdifSyntax::isName(name, "BAND") ? &band_
               : AdifSyntax::isName(name, "FREQ") ? &freq_
                                                  : nullptr;
    case 7:
        return AdifSyntax::isName(name, "SUBMODE") ? &submode_ : nullptr;
    case 8:
        return AdifSyntax::isName(name, "QSO_DATE") ? &date_ : nullptr;
    default:
        return nullptr;
    }
}

const LogRecord* AdifReader::finish(std::size_t end) {
    if (end > LineFile::maxLineLength) {
        log_.failOnLongRecord();
    }
    recordBytes_ = held_.substr(0, end);
    const auto value = [&](const Span& span) {
        return trimBlanks(recordBytes_.substr(span.from, span.to - span.from));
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
    record_.freq = value(freq_);
    record_.date = value(date_);
    take(end);
    return &record_;
}

std::string_view AdifReader::written() {
    written_.clear();
    AdifSyntax::appendWithLineEnds(written_, recordBytes_);
    return written_;
}
