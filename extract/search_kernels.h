#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The two byte searches that the scans spend their time in, each with a plain form and, where
// the CPU has AVX2, a vector form that gives the same results. The vector form is taken when
// the CPU offers it; tests may choose either.
namespace SearchKernels {

enum class Path { plain, vector };

// Whether this build and CPU offer the vector path.
bool vectorAvailable();
// The path the searches take from now on; the vector path only where it is available.
void usePath(Path path);
Path currentPath();

// The leftmost occurrence of a non-empty text in [begin, end), or nullptr.
const char* findText(const char* begin, const char* end, std::string_view text);

// A set of keys of one to four bytes, kept as bits of a table hashed on the key, so that one
// look-up per key length tells whether a key may stand at a position. False hits are possible
// (hash collisions), misses are not. Before the table, nibble tables of eight buckets of keys
// pass over the positions where no key's first three bytes can stand; the vector path looks
// them up 32 positions at a time. Both paths report the same positions.
class StartFilter {
  public:
    // tableBits: log2 of the number of bits in the table, 5 to 27.
    explicit StartFilter(unsigned tableBits);
    // The table's size for a number of keys: about 128 bits a key, so that few positions pass
    // it by chance, and at most 4 Mibit (512 KiB), which stays in the second-level cache.
    static unsigned tableBitsFor(std::size_t keys);
    void add(std::string_view key); // one to four bytes
    // The first position in [from, end) where a key may start, or end. Bytes past `end` are
    // never read; a key that would run past it may still be reported there.
    const char* next(const char* from, const char* end) const;

    // The parts the kernels read.
    bool mayStartAt(const char* at, const char* end) const;
    static constexpr std::size_t nibbleBytes = 3;
    using NibbleTable = std::uint8_t[16]; // per value of a nibble: the buckets that allow it
    const NibbleTable& lowNibbles(std::size_t byte) const { return lowNibbles_[byte]; }
    const NibbleTable& highNibbles(std::size_t byte) const { return highNibbles_[byte]; }

  private:
    // Per byte of the keys: the buckets (a bit each) whose keys allow a low and a high nibble.
    NibbleTable lowNibbles_[nibbleBytes] = {};
    NibbleTable highNibbles_[nibbleBytes] = {};
    std::vector<std::uint32_t> words_;
    unsigned shift_;
    std::vector<std::uint32_t> masks_; // one per key length in use, each keeping that many bytes
};

} // namespace SearchKernels
