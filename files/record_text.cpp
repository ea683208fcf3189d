#include "files/record_text.h"

#include "files/line_ends.h"

std::size_t afterByteOrderMark(std::string_view start) {
    return start.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
