#pragma once

// What ends a line in a text line file: a carriage return, a line feed, or the pair of them.
// Searches over bytes that are already in memory; an empty line between the two bytes of a
// pair holds nothing, so code that looks for text inside lines may treat either byte alone as
// a line end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char endOfDataMark = 26;
// The UTF-8 byte-order mark that some editors put before a file's first line.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Where a file's text starts: after a byte-order mark, when its first bytes are one.
constexpr std::size_t afterByteOrderMark(std::string_view start) {
    return start.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
}

constexpr bool isLineEnd(char c) {
    return c == carriageReturn || c == lineFeed;
}

namespace LineEndWords {

// Eight bytes at a time: whether a word holds a carriage return or a line feed (exact, so
// that only a word that holds one is then read byte by byte).
using Word = std::uint64_t;
constexpr Word ones = ~Word{0} / 255;
constexpr Word highBits = ones * 0x80;

constexpr bool hasZeroByte(Word word) {
    return ((word - ones) & ~word & highBits) != 0;
}

inline bool holdsLineEnd(const char* at) {
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return hasZeroByte(word ^ (ones * carriageReturn)) || hasZeroByte(word ^ (ones * lineFeed));
}

} // namespace LineEndWords

// The first line end in [begin, end), or end when there is none.
inline const char* findLineEnd(const char* begin, const char* end) {
    while (end - begin >= 8 && !LineEndWords::holdsLineEnd(begin)) {
        begin += 8;
    }
    while (begin != end && !isLineEnd(*begin)) {
        ++begin;
    }
    return begin;
}

// The last line end in [begin, end), or nullptr when there is none.
inline const char* findLastLineEnd(const char* begin, const char* end) {
    while (end - begin >= 8 && !LineEndWords::holdsLineEnd(end - 8)) {
        end -= 8;
    }
    while (end != begin) {
        if (isLineEnd(*--end)) {
            return end;
        }
    }
    return nullptr;
}
