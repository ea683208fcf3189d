#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A promise the code under fuzzing broke: names it and aborts, so that the fuzzer keeps the
// input that shows it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The fuzzer's bytes, taken from the front: control bytes first, then the data.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next byte, or 0 when none is left.
    std::uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }

    // Up to length of the next bytes.
    std::string take(std::size_t length) {
        const std::size_t count = length < size_ - next_ ? length : size_ - next_;
        std::string bytes(reinterpret_cast<const char*>(data_) + next_, count);
        next_ += count;
        return bytes;
    }

    std::string rest() { return take(size_ - next_); }

    // The rest read as bytes, each but a line end followed by a repeat count c: 1 + c * c copies
    // of the byte, so that a short input can hold lines far over the length limit. Line ends are
    // never repeated (a plain input has as many as it needs), and the text stops at 128 KiB, room
    // for a few long lines, so that every run stays quick.
    std::string runs() {
        constexpr std::size_t most = 128 * 1024;
        std::string bytes;
        while (next_ < size_ && bytes.size() < most) {
            const char value = static_cast<char>(byte());
            const std::size_t count = value == '\r' || value == '\n' ? 0 : byte();
            bytes.append(1 + count * count, value);
        }
        return bytes;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// A read block size for LineFile: mostly tiny, so that line ends fall on every block boundary,
// sometimes around the sizes the program uses. Lines near the length limit get at least 127
// bytes a block: each block read moves the partial line, which tiny blocks make too slow.
inline std::size_t blockSizeFrom(std::uint8_t choice, bool longLines) {
    constexpr std::size_t larger[] = {127, 128, 129, 4096, 32768, 65536};
    if (longLines) {
        return larger[choice % 6];
    }
    return choice < 250 ? 1 + choice % 40 : larger[choice - 250];
}

// Writes bytes to the scratch file of that name, in a folder of this process, and returns its
// path.
std::string scratchFile(const std::string& name, const std::string& bytes);
