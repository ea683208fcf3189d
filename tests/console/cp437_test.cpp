/*
 * Checks both glyph tables over all 256 codes. The UTF-8 glyphs are decoded through the C library
 * and compared with expected code points, with a converter's output and for a width of one cell;
 * the fallback glyphs must be single ASCII bytes, some flagged as line drawing or solid. Tests
 * that decode need the UTF-8 locale from the fixture and are skipped without it, as the converter
 * test is without its converter.
 */
#include "console/cp437.h"

#include <clocale>
#include <cwchar>
#include <string>

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

// Decodes one UTF-8 character; -1 when bytes are not exactly one.
long decodeUtf8(std::string_view bytes) {
    std::mbstate_t state{};
    wchar_t wide = 0;
    // mbrtowc returns the number of bytes it used, but 0 for a null character and huge values for
    // invalid or incomplete input. None of these equals the size passed in, so they all give -1,
    // as do bytes left over after the first character.
    const std::size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    return used == bytes.size() ? static_cast<long>(wide) : -1;
}

// mbrtowc and wcwidth follow LC_CTYPE, so the locale is set for each test and put back to "C"
// afterwards, which keeps it from reaching the other tests.
class Utf8Locale : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            GTEST_SKIP() << "no C.UTF-8 locale";
        }
    }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(Utf8Locale, EveryCodeIsOneCharacterOneCellWide) {
    for (int code = 0; code < 256; ++code) {
        const Cp437::Glyph glyph = Cp437::utf8Glyph(static_cast<unsigned char>(code));
        const long character = decodeUtf8(glyph.bytes);
        ASSERT_GT(character, 0) << code;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(character)), 1) << code;
        EXPECT_FALSE(glyph.lineDrawing || glyph.solid);
    }
}

TEST_F(Utf8Locale, GlyphsOfTheRunScreenAndOthers) {
    const std::pair<int, long> expected[] = {
        {0, 0x20},     {1, 0x263A},   {31, 0x25BC},  {'A', 'A'},    {127, 0x2302}, {128, 0xC7},
        {176, 0x2591}, {179, 0x2502}, {191, 0x2510}, {192, 0x2514}, {196, 0x2500}, {217, 0x2518},
        {218, 0x250C}, {219, 0x2588}, {225, 0xDF},   {254, 0x25A0}, {255, 0xA0}};
    for (const auto& [code, character] : expected) {
        EXPECT_EQ(decodeUtf8(Cp437::utf8Glyph(static_cast<unsigned char>(code)).bytes), character)
            << code;
    }
}

// Codes 32 to 255 as the C library's own IBM437 converter gives them.
TEST(Cp437Utf8, PrintableCodesAreTheGlyphsOfTheCLibrarysIbm437) {
    const iconv_t converter = iconv_open("UTF-8", "IBM437");
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        GTEST_SKIP() << "no IBM437 converter";
    }
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (code == 0x7F) {
            continue; // DEL there; the PC shows a house, checked below
        }
        char in = static_cast<char>(code);
        char out[8] = {};
        char* inPointer = &in;
        char* outPointer = out;
        // iconv advances both pointers and lowers both counts, so all of them are set afresh for
        // each code. Afterwards out up to outPointer holds exactly the bytes produced.
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
                  static_cast<std::size_t>(-1))
            << code;
        EXPECT_EQ(Cp437::utf8Glyph(static_cast<unsigned char>(code)).bytes,
                  std::string(out, outPointer))
            << code;
    }
    iconv_close(converter);
}

TEST_F(Utf8Locale, ControlCodesAndDelAreThePcPictographs) {
    // Indexed by code: entry 0 is a blank, entry 1 is 0x263A. Code 127 lies outside the table and
    // is checked after the loop.
    constexpr long pictographs[32] = {
        0x20,   0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    for (int code = 0; code < 32; ++code) {
        EXPECT_EQ(decodeUtf8(Cp437::utf8Glyph(static_cast<unsigned char>(code)).bytes),
                  pictographs[code])
            << code;
    }
    EXPECT_EQ(decodeUtf8(Cp437::utf8Glyph(127).bytes), 0x2302);
}

TEST(Cp437Fallback, EveryCodeIsOnePrintableAsciiByte) {
    for (int code = 0; code < 256; ++code) {
        const Cp437::Glyph glyph = Cp437::fallbackGlyph(static_cast<unsigned char>(code));
        // Must stop the test on failure, since the next lines index the first byte.
        ASSERT_EQ(glyph.bytes.size(), 1U) << code;
        EXPECT_GE(glyph.bytes[0], 0x20) << code;
        EXPECT_LT(glyph.bytes[0], 0x7F) << code;
        // Printable ASCII must stand for itself and not be flagged: a flagged "q" would come out
        // as a horizontal line.
        if (code >= 32 && code < 127) {
            EXPECT_EQ(glyph.bytes[0], code);
            EXPECT_FALSE(glyph.lineDrawing);
        }
    }
}

TEST(Cp437Fallback, BoxAndBarUseLineDrawingAndSolidCells) {
    // The letters are positions in the terminal's line-drawing set, where "q" is a horizontal
    // line. Codes 196 and 205, the single and the double line, both fall back to it.
    const std::pair<int, char> lines[] = {{176, 'a'}, {179, 'x'}, {191, 'k'}, {192, 'm'},
                                          {196, 'q'}, {217, 'j'}, {218, 'l'}, {205, 'q'}};
    for (const auto& [code, letter] : lines) {
        const Cp437::Glyph glyph = Cp437::fallbackGlyph(static_cast<unsigned char>(code));
        EXPECT_TRUE(glyph.lineDrawing) << code;
        EXPECT_EQ(glyph.bytes, std::string(1, letter)) << code;
    }
    EXPECT_TRUE(Cp437::fallbackGlyph(219).solid);
    // A code with no ASCII likeness becomes "?", while code 0 becomes a blank.
    EXPECT_EQ(Cp437::fallbackGlyph(130).bytes, "?");
    EXPECT_EQ(Cp437::fallbackGlyph(0).bytes, " ");
}

} // namespace
