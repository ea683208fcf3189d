#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/number_format.h"

namespace {

struct NumberCase {
    float value;
    const char* text;
};

// The case's place in the table and its expected text in letters and digits ("Case3_Minus2"):
// several values give the same text.
std::string caseName(std::size_t index, std::string_view text) {
    std::string name = "Case" + std::to_string(index) + "_";
    for (const char c : text) {
        if (c == '-') {
            name += "Minus";
        } else if (c == '.') {
            name += "Point";
        } else if (c == '+') {
            name += "Plus";
        } else if (c != ' ') {
            name += c;
        }
    }
    return name;
}

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, SignPlaceDigitsAndTrailingSpace) {
    EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberFormat,
    ::testing::Values(
        // The table of the number format.
        NumberCase{0, " 0 "}, NumberCase{7, " 7 "}, NumberCase{41, " 41 "}, NumberCase{-2, "-2 "},
        NumberCase{1.5F, " 1.5 "}, NumberCase{0.5F, " .5 "}, NumberCase{0.0000015F, " .0000015 "},
        NumberCase{9999999, " 9999999 "}, NumberCase{10000000, " 1E+7 "},
        NumberCase{12345678, " 1.234568E+7 "}, NumberCase{0.00000015F, " 1.5E-7 "},
        // Negative zero has no minus sign.
        NumberCase{-0.0F, " 0 "},
        // Counts around the switch to scientific notation.
        NumberCase{1000000, " 1000000 "}, NumberCase{9999998, " 9999998 "},
        NumberCase{10000001, " 1E+7 "}, NumberCase{10000010, " 1.000001E+7 "},
        NumberCase{100000000, " 1E+8 "},
        // Rounding to seven digits, with a carry that adds a digit in front.
        NumberCase{0.1F, " .1 "}, NumberCase{1.0F / 3.0F, " .3333333 "},
        NumberCase{2.0F / 3.0F, " .6666667 "}, NumberCase{0.01F, " .01 "},
        NumberCase{1e11F, " 1E+11 "}, NumberCase{123.456F, " 123.456 "},
        NumberCase{-1234.5F, "-1234.5 "},
        // Seven digits after the point are plain, eight are scientific.
        NumberCase{0.1234567F, " .1234567 "}, NumberCase{0.01234567F, " 1.234567E-2 "},
        NumberCase{1e-10F, " 1E-10 "}, NumberCase{3.4028235e38F, " 3.402823E+38 "}),
    [](const auto& info) { return caseName(info.index, info.param.text); });

} // namespace
