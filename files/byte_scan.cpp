#include "files/byte_scan.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteScan {
namespace {

// The bytes of the line from `from` that are separators, `count` of them (at most 64), as bits.
std::uint64_t separatorBits(std::string_view line, std::size_t from, std::size_t count, char first,
                            char second) {
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; count - i >= wordBytes; i += wordBytes) {
        const Word word = loadWord(line.data() + from + i);
        bits |= std::uint64_t{markBits(marksOf(word, a) | marksOf(word, b))} << i;
    }
    for (; i < count; ++i) {
        const char c = line[from + i];
        bits |= std::uint64_t{c == first || c == second} << i;
    }
    return bits;
}

} // namespace

void splitFields(std::string_view line, char first, char second,
                 std::vector<std::string_view>& fields) {
    constexpr std::size_t chunkBytes = 64;
    fields.clear();
    std::size_t start = 0;
    std::uint64_t inFieldBefore = 0; // whether the byte before the chunk is in a field
    for (std::size_t chunk = 0; chunk < line.size(); chunk += chunkBytes) {
        const std::size_t count = std::min(chunkBytes, line.size() - chunk);
        const std::uint64_t valid =
            count == chunkBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        const std::uint64_t inField = ~separatorBits(line, chunk, count, first, second) & valid;
        for (std::uint64_t changes = (inField ^ (inField << 1 | inFieldBefore)) & valid;
             changes != 0; changes &= changes - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(changes));
            const std::size_t at = chunk + bit;
            if ((inField >> bit & 1) != 0) {
                start = at;
            } else {
                fields.push_back(line.substr(start, at - start));
            }
        }
        inFieldBefore = inField >> (count - 1) & 1;
    }
    if (inFieldBefore != 0) {
        fields.push_back(line.substr(start));
    }
}

#if defined(__SSE2__)
const char* findByteVector(const char* begin, std::size_t count, char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    const auto matchesIn = [&](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_cmpeq_epi8(bytes, wanted);
    };
    const char* at = begin;
    const char* const end = begin + count;
    for (; end - at >= 64; at += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(matchesIn(at), matchesIn(at + 16)),
                                         _mm_or_si128(matchesIn(at + 32), matchesIn(at + 48)));
        if (_mm_movemask_epi8(any) != 0) {
            break;
        }
    }
    for (; end - at >= 16; at += 16) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(matchesIn(at)));
        if (mask != 0) {
            return at + std::countr_zero(mask);
        }
    }
    for (; at != end; ++at) {
        if (*at == byte) {
            return at;
        }
    }
    return nullptr;
}
#endif

} // namespace ByteScan
