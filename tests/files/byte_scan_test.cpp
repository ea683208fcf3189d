// The word and vector forms of the byte searches against the same rule read byte by byte: the
// mark forms on every byte value beside every neighbour, the searches on random blocks at every
// alignment and length across the edges of words and vectors.
#include "files/byte_scan.h"
#include "files/line_ends.h"
#include "files/system_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ByteScan::Word;

std::array<unsigned char, 8> bytesOf(Word word) {
    std::array<unsigned char, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(word >> (8 * i));
    }
    return bytes;
}

Word wordOf(const std::array<unsigned char, 8>& bytes) {
    Word word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        word |= Word{bytes[i]} << (8 * i);
    }
    return word;
}

template <typename Test> Word plainMarks(Word word, Test test) {
    Word marks = 0;
    const auto bytes = bytesOf(word);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (test(bytes[i])) {
            marks |= Word{0x80} << (8 * i);
        }
    }
    return marks;
}

// Every pair of byte values side by side at every place in a word, the other bytes random: a
// carry or borrow that crossed into the next byte shows there. Stops at the first word that
// fails the check.
template <typename Check> void expectOnAllPairs(Check check) {
    std::mt19937_64 random(7);
    for (std::size_t at = 0; at + 1 < 8; ++at) {
        auto bytes = bytesOf(random());
        for (unsigned a = 0; a < 256; ++a) {
            for (unsigned b = 0; b < 256; ++b) {
                bytes[at] = static_cast<unsigned char>(a);
                bytes[at + 1] = static_cast<unsigned char>(b);
                if (const Word word = wordOf(bytes); !check(word)) {
                    ADD_FAILURE() << "fails on the word " << std::hex << word;
                    return;
                }
            }
        }
    }
}

// The marks of a test, and whether any byte passes it, against the test byte by byte.
template <typename Marks, typename Test> void expectMarksOnAllPairs(Marks marks, Test test) {
    expectOnAllPairs([&](Word w) { return marks(w) == plainMarks(w, test); });
}

template <typename Holds, typename Test> void expectHoldsOnAllPairs(Holds holds, Test test) {
    expectOnAllPairs([&](Word w) { return holds(w) == (plainMarks(w, test) != 0); });
}

TEST(ByteMarksTest, MarkExactlyTheBytesOfAValueBesideEveryNeighbour) {
    for (const unsigned char byte : {0, 1, 9, 10, 13, 26, 32, 60, 127, 128, 129, 254, 255}) {
        SCOPED_TRACE(static_cast<int>(byte));
        const auto isByte = [byte](unsigned char c) { return c == byte; };
        expectMarksOnAllPairs([byte](Word w) { return ByteScan::marksOf(w, byte); }, isByte);
        expectHoldsOnAllPairs([byte](Word w) { return ByteScan::holdsByte(w, byte); }, isByte);
    }
}

TEST(ByteMarksTest, MarkEveryValueOfEveryByteAtEveryPlace) {
    std::mt19937_64 random(11);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<unsigned char>(byte);
        const auto isByte = [c](unsigned char b) { return b == c; };
        for (unsigned value = 0; value < 256; ++value) {
            for (std::size_t at = 0; at < 8; ++at) {
                auto bytes = bytesOf(random());
                bytes[at] = static_cast<unsigned char>(value);
                const Word word = wordOf(bytes);
                const Word plain = plainMarks(word, isByte);
                ASSERT_EQ(ByteScan::marksOf(word, c), plain) << byte << " in " << std::hex << word;
                ASSERT_EQ(ByteScan::holdsByte(word, c), plain != 0)
                    << byte << " in " << std::hex << word;
            }
        }
    }
}

TEST(ByteMarksTest, MarkExactlyTheBytesInARangeBesideEveryNeighbour) {
    const struct {
        unsigned char from;
        unsigned char to;
    } ranges[] = {{'0', '9'}, {'a', 'z'}, {'A', 'Z'}, {'_', '_'}, {0, 0}, {0, 127}, {127, 127}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::to_string(range.from) + " to " + std::to_string(range.to));
        expectMarksOnAllPairs(
            [range](Word w) { return ByteScan::marksInRange(w, range.from, range.to); },
            [range](unsigned char c) { return c >= range.from && c <= range.to; });
        // The seven-bit form on the word cleared of its high bits: the rule on the low seven
        // bits of every byte value.
        expectMarksOnAllPairs(
            [range](Word w) {
                return ByteScan::marksInSevenBitRange(ByteScan::sevenBits(w), range.from, range.to);
            },
            [range](unsigned char c) {
                const unsigned low = c & 0x7FU;
                return low >= range.from && low <= range.to;
            });
    }
}

// The marks of the high bytes and of the others, and the letters of a seven-bit word.
TEST(ByteMarksTest, MarkHighBytesTheirComplementAndLettersBesideEveryNeighbour) {
    const auto isHigh = [](unsigned char c) { return c >= 0x80; };
    expectMarksOnAllPairs(ByteScan::marksOfHighBytes, isHigh);
    expectMarksOnAllPairs([](Word w) { return ByteScan::unmarked(ByteScan::marksOfHighBytes(w)); },
                          [&](unsigned char c) { return !isHigh(c); });
    expectMarksOnAllPairs([](Word w) { return ByteScan::marksOfLetters(ByteScan::sevenBits(w)); },
                          [](unsigned char c) {
                              const unsigned low = c & 0x7FU;
                              return (low >= 'A' && low <= 'Z') || (low >= 'a' && low <= 'z');
                          });
}

// Two words alike but for one name byte (letter, digit or `_`) at one place: folded alike
// exactly when the two bytes are one in any case.
TEST(ByteMarksTest, CaseFoldingTellsNameBytesApartInAnyCase) {
    std::string names = "_";
    for (char c = '0'; c <= '9'; ++c) {
        names += c;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        names += c;
        names += static_cast<char>(c - 'A' + 'a');
    }
    const auto small = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    std::mt19937_64 random(13);
    for (std::size_t at = 0; at < 8; ++at) {
        auto bytes = bytesOf(random());
        for (const char a : names) {
            for (const char b : names) {
                bytes[at] = static_cast<unsigned char>(a);
                const Word first = wordOf(bytes);
                bytes[at] = static_cast<unsigned char>(b);
                const Word second = wordOf(bytes);
                ASSERT_EQ(ByteScan::caseFolded(first) == ByteScan::caseFolded(second),
                          small(static_cast<unsigned char>(a)) ==
                              small(static_cast<unsigned char>(b)))
                    << a << " and " << b << " at " << at;
            }
        }
    }
}

// Folding the first bytes of a word only: those as the whole word's fold, the others kept.
TEST(ByteMarksTest, CaseFoldingOfTheFirstBytesKeepsTheOthers) {
    std::mt19937_64 random(17);
    for (std::size_t count = 1; count <= 8; ++count) {
        const Word word = random();
        const auto bytes = bytesOf(word);
        const auto folded = bytesOf(ByteScan::caseFolded(word));
        const auto firstFolded = bytesOf(ByteScan::caseFolded(word, count));
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(firstFolded[i], i < count ? folded[i] : bytes[i]) << count << ", " << i;
        }
    }
}

TEST(ByteMarksTest, MarkBothLineEndsAndNothingElse) {
    const auto isLineEndByte = [](unsigned char c) { return c == '\r' || c == '\n'; };
    expectMarksOnAllPairs(lineEndMarks, isLineEndByte);
    expectHoldsOnAllPairs(holdsLineEnd, isLineEndByte);
}

// Every set of marked bytes: its eight bits, and its first and last marked byte.
TEST(ByteMarksTest, TellMarkedBytesAsBitsAndPlaces) {
    for (unsigned bits = 1; bits < 256; ++bits) {
        Word marks = 0;
        std::size_t first = 8;
        std::size_t last = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            if ((bits >> i & 1) != 0) {
                marks |= Word{0x80} << (8 * i);
                first = std::min(first, i);
                last = i;
            }
        }
        EXPECT_EQ(ByteScan::markBits(marks), bits);
        EXPECT_EQ(ByteScan::firstMarked(marks), first) << bits;
        EXPECT_EQ(ByteScan::lastMarked(marks), last) << bits;
    }
    EXPECT_EQ(ByteScan::markBits(0), 0U);
}

// Random bytes, none of them one of `absent`.
std::string randomBytes(std::mt19937_64& random, std::size_t length, std::string_view absent) {
    std::string bytes;
    while (bytes.size() < length) {
        const auto c = static_cast<char>(random() & 0xFF);
        if (absent.find(c) == std::string_view::npos) {
            bytes += c;
        }
    }
    return bytes;
}

// A search of [begin, end) that gives the place it found, or nullptr for none.
using Search = const char* (*)(const char* begin, const char* end);

const char* firstLineEnd(const char* begin, const char* end) {
    const char* found = findLineEnd(begin, end);
    return found == end ? nullptr : found;
}

template <char byte> const char* systemFindByte(const char* begin, const char* end) {
    return findByte(begin, static_cast<std::size_t>(end - begin), byte);
}

#if defined(__SSE2__)
template <char byte> const char* vectorFindByte(const char* begin, const char* end) {
    return ByteScan::findByteVector(begin, static_cast<std::size_t>(end - begin), byte);
}
#endif

struct SearchForm {
    const char* name;
    Search search;
    std::string_view wanted; // the bytes it finds
    bool last;               // finds the last of them rather than the first
};

const SearchForm searchForms[] = {
    {"first line end", firstLineEnd, "\r\n", false},
    {"last line end", findLastLineEnd, "\r\n", true},
    {"end-of-data mark", systemFindByte<endOfDataMark>, "\x1a", false},
#if defined(__SSE2__)
    {"end-of-data mark, vector form", vectorFindByte<endOfDataMark>, "\x1a", false},
    {"a byte of 0, vector form", vectorFindByte<'\0'>, std::string_view("\0", 1), false},
    {"a byte of 255, vector form", vectorFindByte<'\xff'>, "\xff", false},
#endif
};

// Every start against the alignment of words and vectors, every length up to past four
// vectors, the byte at every place (with another beyond it, on the side the search must not
// take), and no byte of it: a slip in any word or vector of a step is found.
TEST(ByteSearchTest, FindsWhatTheByteByByteSearchFinds) {
    constexpr std::size_t longest = 200;
    constexpr std::size_t alignments = 16;
    std::mt19937_64 random(3);
    for (const SearchForm& form : searchForms) {
        SCOPED_TRACE(form.name);
        const std::string background = randomBytes(random, longest + alignments, form.wanted);
        for (const char wanted : form.wanted) {
            std::string bytes = background;
            for (std::size_t offset = 0; offset < alignments; ++offset) {
                const char* begin = bytes.data() + offset;
                for (std::size_t length = 0; length + offset <= bytes.size(); ++length) {
                    const char* end = begin + length;
                    ASSERT_EQ(form.search(begin, end), nullptr) << offset << ", " << length;
                    for (std::size_t at = 0; at < length; ++at) {
                        bytes[offset + at] = wanted;
                        const std::size_t beyond = form.last ? 0 : length - 1;
                        const char kept = bytes[offset + beyond];
                        bytes[offset + beyond] = wanted;
                        ASSERT_EQ(form.search(begin, end), begin + at)
                            << offset << ", " << length << ", " << at;
                        bytes[offset + beyond] = kept;
                        bytes[offset + at] = background[offset + at];
                    }
                }
            }
        }
    }
}

// Only the bytes given end the search, whatever their neighbours: every other byte value on
// its own, and the bytes just outside the block never.
TEST(ByteSearchTest, PassesOverEveryOtherByteValueAndTheBytesOutside) {
    for (const SearchForm& form : searchForms) {
        SCOPED_TRACE(form.name);
        std::string all;
        for (int c = 0; c < 256; ++c) {
            if (form.wanted.find(static_cast<char>(c)) == std::string_view::npos) {
                all += static_cast<char>(c);
            }
        }
        for (std::size_t rotation = 0; rotation < all.size(); rotation += 7) {
            std::string bytes = std::string(1, form.wanted[0]) + all + form.wanted[0];
            std::rotate(bytes.begin() + 1, bytes.begin() + 1 + rotation, bytes.end() - 1);
            EXPECT_EQ(form.search(bytes.data() + 1, bytes.data() + bytes.size() - 1), nullptr)
                << rotation;
        }
    }
}

// The fields as a plain reading of the line cuts them.
std::vector<std::string_view> plainFields(std::string_view line, char first, char second) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == first || line[i] == second) {
            if (i > start) {
                fields.push_back(line.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return fields;
}

// Lines of random lengths across the 64-byte steps, mostly separators and their neighbours in
// value (and in value with the high bit set), and any other byte.
TEST(SplitFieldsTest, CutsTheFieldsThatAPlainSplitCuts) {
    const std::string_view likely = " \t \t\x08\x0a\x1f!\xa0\x89xQ";
    std::mt19937_64 random(5);
    std::vector<std::string_view> fields;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t length = random() % 300;
        std::string line;
        for (std::size_t i = 0; i < length; ++i) {
            line += random() % 4 == 0 ? static_cast<char>(random() & 0xFF)
                                      : likely[random() % likely.size()];
        }
        ByteScan::splitFields(line, ' ', '\t', fields);
        ASSERT_EQ(fields, plainFields(line, ' ', '\t')) << testing::PrintToString(line);
    }
}

TEST(SplitFieldsTest, CutsAtEitherSeparatorOnly) {
    const struct {
        std::string line;
        char first;
        char second;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"", ' ', '\t', {}},
        {" \t \t", ' ', '\t', {}},
        {"QSO:x", ' ', '\t', {"QSO:x"}},
        {"\tQSO:\t14025\t\tCW ", ' ', '\t', {"QSO:", "14025", "CW"}},
        {"a,b;;c d", ',', ';', {"a", "b", "c d"}},
        {std::string(64, 'x') + " " + std::string(63, 'y'),
         ' ',
         '\t',
         {std::string_view("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
          std::string_view("yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy")}},
    };
    std::vector<std::string_view> fields;
    for (const auto& c : cases) {
        ByteScan::splitFields(c.line, c.first, c.second, fields);
        EXPECT_EQ(fields, c.fields) << testing::PrintToString(c.line);
    }
}

} // namespace
