#pragma once

// What ends a line in a text line file: a carriage return, a line feed, or the pair of them.
// Searches over bytes that are already in memory; an empty line between the two bytes of a
// pair holds nothing, so code that looks for text inside lines may treat either byte alone as
// a line end.

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char endOfDataMark = 26;

constexpr bool isLineEnd(char c) {
    return c == carriageReturn || c == lineFeed;
}

// The first line end in [begin, end), or end when there is none.
inline const char* findLineEnd(const char* begin, const char* end) {
    while (begin != end && !isLineEnd(*begin)) {
        ++begin;
    }
    return begin;
}

// The last line end in [begin, end), or nullptr when there is none.
inline const char* findLastLineEnd(const char* begin, const char* end) {
    while (end != begin) {
        if (isLineEnd(*--end)) {
            return end;
        }
    }
    return nullptr;
}
