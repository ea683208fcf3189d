#include "files/utf16_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool Utf16Text::startsText(std::string_view start) {
    return start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
}

Utf16Text::Utf16Text(std::string_view firstBytes)
    : bigEndian_(firstBytes.starts_with("\xFE\xFF")), raw_(firstBytes),
      taken_(static_cast<std::int64_t>(firstBytes.size())) {}

std::size_t Utf16Text::read(SystemFile& file, char* out, std::size_t room, std::size_t blockSize) {
    while (handed_ == text_.size() && !(ended_ && raw_.empty())) {
        text_.clear();
        handed_ = 0;
        if (!ended_) {
            const std::size_t kept = raw_.size();
            raw_.resize(kept + blockSize);
            const std::size_t count = file.read(raw_.data() + kept, blockSize);
            raw_.resize(kept + count);
            taken_ += static_cast<std::int64_t>(count);
            ended_ = count == 0;
        }
        decode(ended_);
    }
    const std::size_t count = std::min(room, text_.size() - handed_);
    std::memcpy(out, text_.data() + handed_, count);
    handed_ += count;
    return count;
}

// Decodes the whole code units of raw_; at the end also what is left of it.
void Utf16Text::decode(bool atEnd) {
    std::size_t at = 0;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(raw_[i]);
        const auto second = static_cast<unsigned char>(raw_[i + 1]);
        return bigEndian_ ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
    };
    while (at + 2 <= raw_.size()) {
        const char32_t unit = unitAt(at);
        if (!isHighSurrogate(unit)) {
            append(isLowSurrogate(unit) ? replacement : unit);
            at += 2;
        } else if (at + 4 <= raw_.size()) {
            const char32_t low = unitAt(at + 2);
            if (isLowSurrogate(low)) {
                append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 4;
            } else {
                append(replacement);
                at += 2;
            }
        } else if (atEnd) {
            append(replacement);
            at += 2;
        } else {
            break; // its pair comes with the next block
        }
    }
    raw_.erase(0, at);
    if (atEnd && !raw_.empty()) {
        append(replacement);
        raw_.clear();
    }
}

void Utf16Text::append(char32_t c) {
    if (c < 0x80) {
        text_ += static_cast<char>(c);
    } else if (c < 0x800) {
        text_ += static_cast<char>(0xC0 | c >> 6);
        text_ += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text_ += static_cast<char>(0xE0 | c >> 12);
        text_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text_ += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text_ += static_cast<char>(0xF0 | c >> 18);
        text_ += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text_ += static_cast<char>(0x80 | (c & 0x3F));
    }
}
