#pragma once

// Searches over bytes in memory a word or a vector at a time, for the loops that pass over
// every byte of a log: each gives what the same search gives byte by byte.
//
// A word is eight bytes, the first in its lowest byte (the machines the program is built for
// are little-endian). Marks are a word with the high bit of each byte set where that byte
// passes a test and every other bit clear. The mark forms are exact for every byte value and
// every neighbour: no carry or borrow crosses from one byte into the next.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ByteScan {

using Word = std::uint64_t;
constexpr std::size_t wordBytes = sizeof(Word);
constexpr Word ones = ~Word{0} / 255;
constexpr Word highBits = ones * 0x80;

inline Word loadWord(const char* at) {
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether any byte of the word is `byte`: cheaper than its marks, for passing over words that
// hold none. The exact byte is then found from the marks.
constexpr bool holdsByte(Word word, unsigned char byte) {
    const Word v = word ^ (ones * byte);
    return ((v - ones) & ~v & highBits) != 0;
}

// Marks where the byte is `byte`.
constexpr Word marksOf(Word word, unsigned char byte) {
    const Word v = word ^ (ones * byte);
    return ~(((v & ~highBits) + ~highBits) | v | ~highBits);
}

// Each byte of the word with its high bit cleared: the seven-bit word that the seven-bit forms
// take. A word is cleared once and then tested against several classes.
constexpr Word sevenBits(Word word) {
    return word & ~highBits;
}

// Marks where the byte is 128 or more.
constexpr Word marksOfHighBytes(Word word) {
    return word & highBits;
}

// Marks where the byte is not marked in `marks`.
constexpr Word unmarked(Word marks) {
    return ~marks & highBits;
}

// Marks where the byte of a seven-bit word (no byte of 128 and up) is in [from, to], with to
// below 128.
constexpr Word marksInSevenBitRange(Word sevenBitWord, unsigned char from, unsigned char to) {
    const Word low = sevenBitWord | highBits;
    const auto atLeast = [low](unsigned k) { return (low - ones * k) & highBits; };
    return atLeast(from) & ~atLeast(to + 1U);
}

// The word with bit 5 set in its first `count` bytes (1 to 8), the others kept: that makes a
// capital its small letter and leaves a digit or `_` apart from every other letter, digit or
// `_`, so that names of up to eight bytes compare in any case in one step.
constexpr Word caseFolded(Word word, std::size_t count = wordBytes) {
    return word | (ones * 0x20 >> (8 * (wordBytes - count)));
}

// Marks where the byte of a seven-bit word is a letter, capital or small: folded, no other byte
// is a small letter.
constexpr Word marksOfLetters(Word sevenBitWord) {
    return marksInSevenBitRange(caseFolded(sevenBitWord), 'a', 'z');
}

// Marks where the byte is in [from, to], with to below 128: bytes of 128 and up are never
// marked.
constexpr Word marksInRange(Word word, unsigned char from, unsigned char to) {
    return marksInSevenBitRange(sevenBits(word), from, to) & unmarked(marksOfHighBytes(word));
}

// The place in the word of its first and of its last marked byte; marks not 0.
constexpr std::size_t firstMarked(Word marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}
constexpr std::size_t lastMarked(Word marks) {
    return static_cast<std::size_t>(63 - std::countl_zero(marks)) / 8;
}

// The marks as eight bits, the first byte's the lowest: the high bits gathered into the top
// byte by one multiplication, in which no two bits of the product meet.
constexpr unsigned markBits(Word marks) {
    constexpr Word gather = 0x0102040810204080ULL;
    return static_cast<unsigned>((marks >> 7) * gather >> 56);
}

// The fields of a line: the runs of bytes that are neither `first` nor `second` (two separator
// bytes, such as a space and a tab), in order. Found 64 bytes at a time from the bits where a
// field starts or ends.
void splitFields(std::string_view line, char first, char second,
                 std::vector<std::string_view>& fields);

#if defined(__SSE2__)
// The first `byte` in [begin, begin + count), or nullptr: sixteen bytes at a time with SSE2,
// four vectors at a time while none holds it. For C libraries whose memchr reads one byte at a
// time.
const char* findByteVector(const char* begin, std::size_t count, char byte);
#endif

} // namespace ByteScan
