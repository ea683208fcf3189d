#include "files/adif_syntax.h"

#include "files/line_ends.h"
#include "files/line_file.h"
#include "files/record_text.h"

#include <algorithm>

namespace AdifSyntax {
namespace {

bool isNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A length that no data can reach; larger values are taken as this.
constexpr std::uint64_t lengthCap = std::uint64_t{1} << 48;

// Reads bytes of one class from `from`; returns where they stop.
template <class IsInClass>
std::size_t skipClass(std::string_view bytes, std::size_t from, std::size_t end, IsInClass isIn) {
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

bool isName(std::string_view name, std::string_view upperCaseName) {
    return equalIgnoringCase(name, upperCaseName);
}

Tag readTag(std::string_view bytes, std::size_t at) {
    // The bytes that a tag may take, and whether they end before the tag could.
    const std::size_t end = std::min(bytes.size(), at + 1 + LineFile::maxLineLength);
    const TagKind cut = end == bytes.size() ? TagKind::incomplete : TagKind::notATag;
    Tag tag;
    std::size_t i = skipClass(bytes, at + 1, end, isNameByte);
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
    i = skipClass(bytes, digits, end, isDigit);
    for (std::size_t d = digits; d < i; ++d) {
        tag.dataLength =
            std::min(lengthCap, tag.dataLength * 10 + static_cast<unsigned>(bytes[d] - '0'));
    }
    if (i < end && i > digits && bytes[i] == ':') {
        const std::size_t type = i + 1;
        i = skipClass(bytes, type, end, isNameByte);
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

} // namespace AdifSyntax
