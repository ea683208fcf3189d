#pragma once

#include "files/system_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-16 text, which spreadsheets save as "Unicode text" and some editors write, read as UTF-8:
// a file that starts with the UTF-16 byte-order mark of either byte order is decoded block by
// block as it is read, so that everything above it reads UTF-8 lines. Its mark becomes the
// UTF-8 mark; a surrogate without its pair, and an odd last byte, become U+FFFD.
class Utf16Text {
  public:
    // Whether the bytes start with the UTF-16 mark, little- or big-endian.
    static bool startsText(std::string_view start);

    // firstBytes: what was read of the file so far, from its first byte (its mark).
    explicit Utf16Text(std::string_view firstBytes);

    // Up to `room` bytes of the text into `out` (at least one while text is left), reading the
    // file on, `blockSize` bytes at a time, as it needs; 0 at the end of the file.
    std::size_t read(SystemFile& file, char* out, std::size_t room, std::size_t blockSize);
    // The bytes taken from the file so far.
    std::int64_t bytesTaken() const { return taken_; }

  private:
    void decode(bool atEnd);
    void append(char32_t character);

    bool bigEndian_;
    bool ended_ = false;
    std::string raw_;  // bytes read and not decoded yet: an odd byte, half a surrogate pair
    std::string text_; // decoded and not handed on yet, from handed_
    std::size_t handed_ = 0;
    std::int64_t taken_;
};
