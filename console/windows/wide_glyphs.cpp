/*
 * Converts between codes and UTF-16 through one table, decoded from the UTF-8 glyphs of Cp437 on
 * first use; one direction indexes it, the other searches it.
 */
#include "console/windows/wide_glyphs.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace WideGlyphs {
namespace {

// Every glyph of the table lies in the Basic Multilingual Plane: one to three UTF-8 bytes.
char16_t decodeUtf8(std::string_view bytes) {
    // The mask drops the sign bits that a negative char would carry into the wider type.
    const auto byte = [&](std::size_t i) { return static_cast<char16_t>(bytes[i] & 0xFF); };
    switch (bytes.size()) {
    case 1:
        return byte(0);
    case 2:
        // For example C3 A9 gives 3 << 6 | 29 hex, which is E9.
        return static_cast<char16_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    default:
        return static_cast<char16_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) |
                                     (byte(2) & 0x3F));
    }
}

const std::array<char16_t, 256>& glyphs() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> wide{};
        for (std::size_t code = 0; code < wide.size(); ++code) {
            wide[code] = decodeUtf8(Cp437::utf8Glyph(static_cast<unsigned char>(code)).bytes);
        }
        return wide;
    }();
    return table;
}

} // namespace

char16_t glyphOf(unsigned char code) {
    return glyphs()[code];
}

std::optional<unsigned char> codeOf(char16_t character) {
    // Control codes have pictographs as glyphs, so the search below would not find them.
    if (character < 0x80) {
        return static_cast<unsigned char>(character);
    }
    for (std::size_t code = 1; code < glyphs().size(); ++code) {
        if (glyphs()[code] == character) {
            return static_cast<unsigned char>(code);
        }
    }
    return std::nullopt;
}

} // namespace WideGlyphs
