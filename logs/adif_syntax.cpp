#include "logs/adif_syntax.h"

#include "files/line_ends.h"
#include "files/line_file.h"
#include "logs/record_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace AdifSyntax {
namespace {

// The bytes of tag names and of lengths, looked up rather than compared: a tag is read for
// every field of every record.
constexpr std::uint8_t nameByte = 1;
constexpr std::uint8_t digitByte = 2;

constexpr std::array<std::uint8_t, 256> byteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (letter || digit || c == '_' ? nameByte : 0) | (digit ? digitByte : 0));
    }
    return classes;
}();

bool isNameByte(char c) {
    return (byteClasses[static_cast<unsigned char>(c)] & nameByte) != 0;
}

bool isDigit(char c) {
    return (byteClasses[static_cast<unsigned char>(c)] & digitByte) != 0;
}

// A length that no data can reach; larger values are taken as this.
constexpr std::uint64_t lengthCap = std::uint64_t{1} << 48;

// Eight bytes at a time: the high bit of each byte of the mask is set where the byte is not of
// the class. Bytes of 128 and up are of no class. Exact per byte: no borrow crosses a byte.
namespace Words {

using Word = std::uint64_t;
constexpr Word ones = ~Word{0} / 255;
constexpr Word high = ones * 0x80;

// Where the 7-bit bytes x (high bits clear) are at least k (k at most 128).
constexpr Word atLeast(Word x, unsigned k) {
    return ((x | high) - ones * k) & high;
}

constexpr Word inRange(Word x, unsigned from, unsigned to) {
    return atLeast(x, from) & ~atLeast(x, to + 1);
}

constexpr Word equalTo(Word x, unsigned k) {
    const Word v = x ^ (ones * k);
    return ~(((v & ~high) + ~high) | v | ~high);
}

constexpr Word notNameBytes(Word w) {
    const Word x = w & ~high;
    const Word folded = x | (ones * 0x20);
    const Word name = inRange(x, '0', '9') | inRange(folded, 'a', 'z') | equalTo(x, '_');
    return (~name | w) & high;
}

constexpr Word notDigits(Word w) {
    return (~inRange(w & ~high, '0', '9') | w) & high;
}

} // namespace Words

// Reads bytes of one class from `from`, eight at a time while they last; returns where they
// stop.
template <bool (*isIn)(char), Words::Word (*notIn)(Words::Word)>
std::size_t skipClass(std::string_view bytes, std::size_t from, std::size_t end) {
    while (end - from >= sizeof(Words::Word)) {
        Words::Word word = 0;
        std::memcpy(&word, bytes.data() + from, sizeof word);
        if (const Words::Word outside = notIn(word); outside != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(outside)) / 8;
        }
        from += sizeof word;
    }
    while (from < end && isIn(bytes[from])) {
        ++from;
    }
    return from;
}

TagKind kindOfBareTag(std::string_view name) {
    if (isName(name, "EOR")) {
        return TagKind::endOfRecord;
    }
    if (isName(name, "EOH")) {
        return TagKind::endOfHeader;
    }
    return TagKind::otherTag;
}

} // namespace

Tag readTag(std::string_view bytes, std::size_t at) {
    // The bytes that a tag may take, and whether they end before the tag could.
    const std::size_t end = std::min(bytes.size(), at + LineFile::maxRecordLength);
    const TagKind cut = end == bytes.size() ? TagKind::incomplete : TagKind::notATag;
    Tag tag;
    std::size_t i = skipClass<isNameByte, Words::notNameBytes>(bytes, at + 1, end);
    tag.name = bytes.substr(at + 1, i - at - 1);
    if (i == end) {
        tag.kind = cut;
        return tag;
    }
    if (tag.name.empty() || (bytes[i] != '>' && bytes[i] != ':')) {
        return tag;
    }
    if (bytes[i] == '>') {
        tag.kind = kindOfBareTag(tag.name);
        tag.end = i + 1;
        return tag;
    }
    const std::size_t digits = i + 1;
    i = skipClass<isDigit, Words::notDigits>(bytes, digits, end);
    for (std::size_t d = digits; d < i; ++d) {
        tag.dataLength =
            std::min(lengthCap, tag.dataLength * 10 + static_cast<unsigned>(bytes[d] - '0'));
    }
    if (i < end && i > digits && bytes[i] == ':') {
        const std::size_t type = i + 1;
        i = skipClass<isNameByte, Words::notNameBytes>(bytes, type, end);
        if (i < end && i == type) {
            return tag;
        }
    }
    if (i == end) {
        tag.kind = cut;
        return tag;
    }
    if (i == digits || bytes[i] != '>') {
        return tag;
    }
    tag.kind = TagKind::specifier;
    tag.end = i + 1;
    return tag;
}

HeaderScan scanHeader(std::string_view bytes, std::size_t from, bool endsAtRecord) {
    HeaderScan scan;
    const TagWalk walk = walkTags(bytes, from, [&](const Tag& tag, std::size_t) {
        if (tag.kind == TagKind::endOfHeader) {
            scan = {HeaderScan::Stop::headerEnd, tag.end};
        } else if (tag.kind == TagKind::endOfRecord && endsAtRecord) {
            scan = {HeaderScan::Stop::recordEnd, tag.end};
        }
        return scan.stop == HeaderScan::Stop::bytesEnd;
    });
    if (!walk.stopped) {
        scan.at = walk.at;
    }
    return scan;
}

void appendWithLineEnds(std::string& out, std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '<') {
            const Tag tag = readTag(bytes, at);
            if (tag.kind == TagKind::specifier) {
                const std::size_t dataEnd =
                    std::min<std::uint64_t>(bytes.size(), tag.end + tag.dataLength);
                out.append(bytes.substr(at, dataEnd - at));
                at = dataEnd;
                continue;
            }
        }
        if (isLineEnd(c)) {
            out.append("\r\n");
            at += c == carriageReturn && at + 1 < bytes.size() && bytes[at + 1] == lineFeed ? 2 : 1;
            continue;
        }
        out.push_back(c);
        ++at;
    }
}

void appendWithDataLength(std::string& out, std::string_view tag, std::size_t length) {
    const std::size_t digits = tag.find(':') + 1;
    std::size_t after = digits;
    while (isDigit(tag[after])) {
        ++after;
    }
    out.append(tag.substr(0, digits));
    out.append(std::to_string(length));
    out.append(tag.substr(after));
}

} // namespace AdifSyntax
