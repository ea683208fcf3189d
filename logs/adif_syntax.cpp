#include "logs/adif_syntax.h"

#include "files/byte_scan.h"
#include "files/line_ends.h"
#include "files/line_file.h"
#include "logs/record_text.h"

#include <algorithm>
#include <array>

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

// Marks (ByteScan) of the bytes of a word that are not of the class. Bytes of 128 and up are of
// no class; the others are tested on the word cleared of high bits once.
constexpr ByteScan::Word notNameBytes(ByteScan::Word word) {
    using namespace ByteScan;
    const Word low = sevenBits(word);
    const Word name = marksInSevenBitRange(low, '0', '9') | marksOfLetters(low) | marksOf(low, '_');
    return unmarked(name) | marksOfHighBytes(word);
}

constexpr ByteScan::Word notDigits(ByteScan::Word word) {
    using namespace ByteScan;
    return unmarked(marksInSevenBitRange(sevenBits(word), '0', '9')) | marksOfHighBytes(word);
}

// Reads bytes of one class from `from`, a word at a time while they last; returns where they
// stop.
template <bool (*isIn)(char), ByteScan::Word (*notIn)(ByteScan::Word)>
std::size_t skipClass(std::string_view bytes, std::size_t from, std::size_t end) {
    while (end - from >= ByteScan::wordBytes) {
        if (const ByteScan::Word outside = notIn(ByteScan::loadWord(bytes.data() + from));
            outside != 0) {
            return from + ByteScan::firstMarked(outside);
        }
        from += ByteScan::wordBytes;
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
    std::size_t i = skipClass<isNameByte, notNameBytes>(bytes, at + 1, end);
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
    i = skipClass<isDigit, notDigits>(bytes, digits, end);
    for (std::size_t d = digits; d < i; ++d) {
        tag.dataLength =
            std::min(lengthCap, tag.dataLength * 10 + static_cast<unsigned>(bytes[d] - '0'));
    }
    if (i < end && i > digits && bytes[i] == ':') {
        const std::size_t type = i + 1;
        i = skipClass<isNameByte, notNameBytes>(bytes, type, end);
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
