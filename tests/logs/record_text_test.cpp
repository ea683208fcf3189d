// The case rule of logs read as records, on every byte: two bytes are alike when they are the
// same byte or an ASCII capital and its small letter; no other byte has a case.
#include "logs/record_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view smalls = "abcdefghijklmnopqrstuvwxyz";

bool alike(char a, char b) {
    const std::size_t capital = capitals.find(a);
    const std::size_t small = smalls.find(a);
    return a == b || (capital != std::string_view::npos && smalls[capital] == b) ||
           (small != std::string_view::npos && capitals[small] == b);
}

// Each pair of bytes alone, and inside texts, where a slip in the walk over the texts shows.
TEST(RecordText, EveryPairOfBytesComparesByThePlainCaseRule) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char x = static_cast<char>(a);
            const char y = static_cast<char>(b);
            const bool expected = alike(x, y);
            ASSERT_EQ(equalIgnoringCase(std::string(1, x), std::string(1, y)), expected)
                << a << " and " << b;
            ASSERT_EQ(
                equalIgnoringCase("Q9" + std::string(1, x) + "Z", "q9" + std::string(1, y) + "z"),
                expected)
                << a << " and " << b << " inside";
        }
    }
}

TEST(RecordText, UpperCaseTurnsOnlySmallLettersIntoCapitals) {
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const std::size_t small = smalls.find(byte);
        EXPECT_EQ(upperCaseLetter(byte), small == std::string_view::npos ? byte : capitals[small])
            << c;
    }
}

TEST(RecordText, TextsOfOtherLengthsDiffer) {
    EXPECT_FALSE(equalIgnoringCase("Q1AB", "Q1A"));
    EXPECT_FALSE(equalIgnoringCase("", "Q"));
    EXPECT_TRUE(equalIgnoringCase("", ""));
}

} // namespace
