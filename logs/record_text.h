#pragma once

#include <cstddef>
#include <string_view>

// The text tests of logs read as records: letters compared without regard to case (ASCII
// only; every other byte as it is), blanks at the ends of values.

// Blank: a space or a tab.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Upper case of an ASCII letter; every other byte as it is.
constexpr char upperCaseLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether a text is one or more ASCII digits.
inline bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The number that ASCII digits write.
inline unsigned numberOf(std::string_view digits) {
    unsigned number = 0;
    for (const char c : digits) {
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

// Whether two texts are equal when letters are compared without regard to case.
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperCaseLetter(a[i]) != upperCaseLetter(b[i])) {
            return false;
        }
    }
    return true;
}

// The text without the blanks at its ends.
std::string_view trimBlanks(std::string_view text);

// The text without the blanks, carriage returns and line feeds at its ends.
std::string_view trimBlanksAndLineEnds(std::string_view text);
