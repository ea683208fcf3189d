#pragma once

#include <cstdint>
#include <string>

// A number as the run screen prints it: a sign place (space or "-"), up to 7 significant
// digits, plain or in E notation, and a trailing space. Whole numbers are taken exactly up to
// 2^53.
std::string formatNumber(double value);

// A whole number with a comma between each group of three digits: 1234567 as "1,234,567".
std::string groupedDigits(std::uint64_t number);
