#include "logs/record_text.h"

#include "files/line_ends.h"

namespace {

constexpr bool isBlankOrLineEnd(char c) {
    return isBlank(c) || isLineEnd(c);
}

template <bool (*trimmed)(char)> std::string_view trim(std::string_view text) {
    while (!text.empty() && trimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && trimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    return trim<isBlank>(text);
}

std::string_view trimBlanksAndLineEnds(std::string_view text) {
    return trim<isBlankOrLineEnd>(text);
}
