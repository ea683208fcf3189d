#pragma once

// What ends a line in a text line file: a carriage return, a line feed, or the pair of them.
// Searches over bytes that are already in memory; an empty line between the two bytes of a
// pair holds nothing, so code that looks for text inside lines may treat either byte alone as
// a line end.

#include "files/byte_scan.h"

#include <cstddef>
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

// The marks of the line ends in a word (see files/byte_scan.h).
constexpr ByteScan::Word lineEndMarks(ByteScan::Word word) {
    return ByteScan::marksOf(word, carriageReturn) | ByteScan::marksOf(word, lineFeed);
}

constexpr bool holdsLineEnd(ByteScan::Word word) {
    return ByteScan::holdsByte(word, carriageReturn) || ByteScan::holdsByte(word, lineFeed);
}

// The first line end in [begin, end), or end when there is none.
inline const char* findLineEnd(const char* begin, const char* end) {
    using ByteScan::wordBytes;
    for (; end - begin >= static_cast<std::ptrdiff_t>(wordBytes); begin += wordBytes) {
        const ByteScan::Word word = ByteScan::loadWord(begin);
        if (holdsLineEnd(word)) {
            return begin + ByteScan::firstMarked(lineEndMarks(word));
        }
    }
    while (begin != end && !isLineEnd(*begin)) {
        ++begin;
    }
    return begin;
}

// The last line end in [begin, end), or nullptr when there is none.
inline const char* findLastLineEnd(const char* begin, const char* end) {
    using ByteScan::wordBytes;
    for (; end - begin >= static_cast<std::ptrdiff_t>(wordBytes); end -= wordBytes) {
        const ByteScan::Word word = ByteScan::loadWord(end - wordBytes);
        if (holdsLineEnd(word)) {
            return end - wordBytes + ByteScan::lastMarked(lineEndMarks(word));
        }
    }
    while (end != begin) {
        if (isLineEnd(*--end)) {
            return end;
        }
    }
    return nullptr;
}
