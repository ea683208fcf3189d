#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The significant digits of a finite, non-zero magnitude to 7 places, without trailing zeros,
// and the exponent E with magnitude = 0.digits x 10^E.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits sevenDigits(double magnitude) {
    // 18 significant digits: one before the point and 17 after it.
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", magnitude);
    std::string all = std::string(1, text[0]) + std::string(text + 2, 17);
    Digits result{all.substr(0, 7), std::atoi(text + 20) + 1};
    if (all[7] >= '5') {
        int i = 6;
        while (i >= 0 && result.digits[i] == '9') {
            result.digits[i--] = '0';
        }
        if (i < 0) {
            result.digits.insert(result.digits.begin(), '1');
            result.digits.pop_back();
            ++result.exponent;
        } else {
            ++result.digits[i];
        }
    }
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    return result;
}

std::string plainOrScientific(const Digits& d) {
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    std::string text;
    if (e >= n && e <= 7) {
        text.append(d.digits).append(e - n, '0');
    } else if (e < n && n - e <= 7) {
        if (e > 0) {
            text.append(d.digits, 0, e).append(".").append(d.digits, e);
        } else {
            text.append(".").append(-e, '0').append(d.digits);
        }
    } else {
        text.append(d.digits, 0, 1);
        if (n > 1) {
            text.append(".").append(d.digits, 1);
        }
        text.append(e >= 1 ? "E+" : "E-").append(std::to_string(e >= 1 ? e - 1 : 1 - e));
    }
    return text;
}

} // namespace

std::string formatNumber(double value) {
    const std::string sign = value < 0 ? "-" : " ";
    if (std::isnan(value)) {
        return sign + "NAN ";
    }
    if (std::isinf(value)) {
        return sign + "INF ";
    }
    if (value == 0) {
        return " 0 ";
    }
    const double magnitude = std::fabs(value);
    // A whole number below 10^7, as every count on the run screen is, needs no rounding: its
    // digits are written as they are (the run screen prints one for every member).
    if (magnitude < 1e7 && magnitude == std::floor(magnitude)) {
        return sign + std::to_string(static_cast<long>(magnitude)) + " ";
    }
    return sign + plainOrScientific(sevenDigits(magnitude)) + " ";
}

std::string groupedDigits(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}
