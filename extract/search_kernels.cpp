#include "extract/search_kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The vector forms use AVX2 and are built for x86 where the compiler can target single
// functions at it. On Windows GCC keeps the stack only 16-byte aligned, so a 32-byte vector
// spilled with an aligned move could fault: there they are built only when the build has the
// assembler encode every aligned vector move as an unaligned one.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) &&     \
    (!defined(_WIN32) || defined(CALLSIEVE_UNALIGNED_VECTOR_MOVES))
#define CALLSIEVE_AVX2_KERNELS 1
#include <immintrin.h>
#endif

namespace SearchKernels {

namespace {

constexpr std::uint32_t hashMultiplier = 0x9E3779B1U;

std::uint32_t byteAt(const char* at, std::size_t i) {
    return std::uint32_t{static_cast<unsigned char>(at[i])} << (8 * i);
}

// Up to four bytes from `at`, the first in the lowest byte, zeros past `end`.
std::uint32_t windowAt(const char* at, const char* end) {
    if (end - at >= 4) {
        return byteAt(at, 0) | byteAt(at, 1) | byteAt(at, 2) | byteAt(at, 3); // one load
    }
    std::uint32_t window = 0;
    for (std::size_t i = 0; at + i < end; ++i) {
        window |= byteAt(at, i);
    }
    return window;
}

std::uint32_t maskOfLength(std::size_t length) {
    return length >= 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * length)) - 1;
}

bool testBit(const std::uint32_t* words, std::uint32_t bit) {
    return (words[bit >> 5] >> (bit & 31) & 1) != 0;
}

const char* findTextPlain(const char* begin, const char* end, std::string_view text) {
    const std::size_t length = text.size();
    for (const char* at = begin; static_cast<std::size_t>(end - at) >= length; ++at) {
        at = static_cast<const char*>(
            std::memchr(at, text[0], static_cast<std::size_t>(end - at) - length + 1));
        if (at == nullptr) {
            return nullptr;
        }
        if (std::memcmp(at + 1, text.data() + 1, length - 1) == 0) {
            return at;
        }
    }
    return nullptr;
}

unsigned bucketsOfByte(const StartFilter& filter, std::size_t byte, char c) {
    const auto value = static_cast<unsigned char>(c);
    return filter.lowNibbles(byte)[value & 15] & filter.highNibbles(byte)[value >> 4];
}

// Whether some bucket allows the bytes at `at`, as far as they go before `end`.
bool bucketsAllow(const StartFilter& filter, const char* at, const char* end) {
    if (end - at >= 3) {
        return (bucketsOfByte(filter, 0, at[0]) & bucketsOfByte(filter, 1, at[1]) &
                bucketsOfByte(filter, 2, at[2])) != 0;
    }
    unsigned buckets = 0xFF;
    for (std::size_t byte = 0; at + byte < end; ++byte) {
        buckets &= bucketsOfByte(filter, byte, at[byte]);
    }
    return buckets != 0;
}

// The same positions as the vector form reports, one at a time.
const char* nextStartPlain(const StartFilter& filter, const char* from, const char* end) {
    for (const char* at = from; at < end; ++at) {
        if (bucketsAllow(filter, at, end) && filter.mayStartAt(at, end)) {
            return at;
        }
    }
    return end;
}

#ifdef CALLSIEVE_AVX2_KERNELS

// Where in 32 bytes from `at` the first byte equals `first` and the byte `distance` further on
// equals `last`: one bit per position.
__attribute__((target("avx2"))) std::uint32_t firstAndLast(const char* at, std::size_t distance,
                                                           __m256i first, __m256i last) {
    const __m256i heads = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i tails = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + distance));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(heads, first), _mm256_cmpeq_epi8(tails, last))));
}

// The candidates of 32 positions are those whose first and last bytes match; the bytes
// between are then compared. 64 bytes a step, tested together.
__attribute__((target("avx2"))) const char* findTextVector(const char* begin, const char* end,
                                                           std::string_view text) {
    const std::size_t length = text.size();
    if (length == 1) {
        return static_cast<const char*>(
            std::memchr(begin, text[0], static_cast<std::size_t>(end - begin)));
    }
    const __m256i first = _mm256_set1_epi8(text[0]);
    const __m256i last = _mm256_set1_epi8(text[length - 1]);
    const char* at = begin;
    for (; static_cast<std::size_t>(end - at) >= length - 1 + 64; at += 64) {
        const std::uint64_t low = firstAndLast(at, length - 1, first, last);
        const std::uint64_t high = firstAndLast(at + 32, length - 1, first, last);
        for (std::uint64_t found = low | high << 32; found != 0; found &= found - 1) {
            const char* candidate = at + std::countr_zero(found);
            if (std::memcmp(candidate + 1, text.data() + 1, length - 2) == 0) {
                return candidate;
            }
        }
    }
    return findTextPlain(at, end, text);
}

// The buckets whose keys may start at each of 32 positions from `at`, a byte each: the nibble
// tables of the first three bytes, looked up 32 bytes at a time.
__attribute__((target("avx2"))) __m256i bucketsAt(const StartFilter& filter, const char* at) {
    const __m256i lowBits = _mm256_set1_epi8(0x0F);
    __m256i buckets = _mm256_set1_epi8(-1);
    for (std::size_t byte = 0; byte < StartFilter::nibbleBytes; ++byte) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + byte));
        const __m256i low = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(filter.lowNibbles(byte))));
        const __m256i high = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(filter.highNibbles(byte))));
        const __m256i allowed = _mm256_and_si256(
            _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, lowBits)),
            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowBits)));
        buckets = _mm256_and_si256(buckets, allowed);
    }
    return buckets;
}

// 32 positions a step, reading 34 bytes; the positions that some bucket allows are then put
// to the hashed table one by one.
__attribute__((target("avx2"))) const char* nextStartVector(const StartFilter& filter,
                                                            const char* from, const char* end) {
    const char* at = from;
    for (; end - at >= 32 + 2; at += 32) {
        const __m256i none = _mm256_cmpeq_epi8(bucketsAt(filter, at), _mm256_setzero_si256());
        for (auto found = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none)); found != 0;
             found &= found - 1) {
            const char* candidate = at + std::countr_zero(found);
            if (filter.mayStartAt(candidate, end)) {
                return candidate;
            }
        }
    }
    return nextStartPlain(filter, at, end);
}

#endif

bool detectVector() {
#ifdef CALLSIEVE_AVX2_KERNELS
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

Path& chosenPath() {
    static Path path = vectorAvailable() ? Path::vector : Path::plain;
    return path;
}

} // namespace

bool vectorAvailable() {
    static const bool available = detectVector();
    return available;
}

void usePath(Path path) {
    chosenPath() = vectorAvailable() ? path : Path::plain;
}

Path currentPath() {
    return chosenPath();
}

const char* findText(const char* begin, const char* end, std::string_view text) {
#ifdef CALLSIEVE_AVX2_KERNELS
    if (chosenPath() == Path::vector) {
        return findTextVector(begin, end, text);
    }
#endif
    return findTextPlain(begin, end, text);
}

StartFilter::StartFilter(unsigned tableBits)
    : words_(std::size_t{1} << (tableBits - 5), 0), shift_(32 - tableBits) {}

unsigned StartFilter::tableBitsFor(std::size_t keys) {
    const auto bits = static_cast<unsigned>(std::bit_width(std::max<std::size_t>(keys, 1) * 128));
    return std::clamp(bits, 10U, 22U);
}

namespace {

// A key's bucket: the low bit of its first byte, and whether its second and third bytes lie in
// 64 to 127, where the letters are. Keys that differ in the kind of their bytes (letter or
// digit, say) then fall in different buckets, and each bucket's tables allow few runs of text.
std::uint8_t bucketOf(std::string_view key) {
    const auto bitOf = [&](std::size_t byte, unsigned bit) {
        return byte < key.size() ? static_cast<unsigned char>(key[byte]) >> bit & 1U : 0U;
    };
    return static_cast<std::uint8_t>(1U << (bitOf(0, 0) | bitOf(1, 6) << 1 | bitOf(2, 6) << 2));
}

} // namespace

void StartFilter::add(std::string_view key) {
    const std::uint8_t bucket = bucketOf(key);
    for (std::size_t byte = 0; byte < nibbleBytes; ++byte) {
        if (byte < key.size()) {
            const unsigned value = static_cast<unsigned char>(key[byte]);
            lowNibbles_[byte][value & 15] |= bucket;
            highNibbles_[byte][value >> 4] |= bucket;
            continue;
        }
        for (unsigned nibble = 0; nibble < 16; ++nibble) { // a shorter key allows any byte there
            lowNibbles_[byte][nibble] |= bucket;
            highNibbles_[byte][nibble] |= bucket;
        }
    }
    const std::uint32_t mask = maskOfLength(key.size());
    if (std::find(masks_.begin(), masks_.end(), mask) == masks_.end()) {
        masks_.push_back(mask);
    }
    const std::uint32_t bit =
        (windowAt(key.data(), key.data() + key.size()) & mask) * hashMultiplier >> shift_;
    words_[bit >> 5] |= std::uint32_t{1} << (bit & 31);
}

bool StartFilter::mayStartAt(const char* at, const char* end) const {
    const std::uint32_t window = windowAt(at, end);
    for (const std::uint32_t mask : masks_) {
        if (testBit(words_.data(), (window & mask) * hashMultiplier >> shift_)) {
            return true;
        }
    }
    return false;
}

const char* StartFilter::next(const char* from, const char* end) const {
#ifdef CALLSIEVE_AVX2_KERNELS
    if (chosenPath() == Path::vector) {
        return nextStartVector(*this, from, end);
    }
#endif
    return nextStartPlain(*this, from, end);
}

} // namespace SearchKernels
