#pragma once

#include <cstddef>
#include <string_view>

// Whether one log line is a record of a contact with one member. Byte-exact text tests on the
// raw line; no field is parsed.
namespace MatchRules {

// The tests that follow the search, for a member whose first occurrence in the line covers
// memberLength bytes from index `at`: it must not be followed by a capital letter A-Z nor
// preceded by "via " or "VIA ", and a non-empty mode filter must occur anywhere in the line.
bool acceptsOccurrence(std::string_view line, std::size_t at, std::size_t memberLength,
                       std::string_view modeFilter);

// Whether the byte at index `after` (if the line goes on to it) is a capital letter A-Z: an
// occurrence that ends right before it is rejected, whatever member it is.
inline bool followedByCapital(std::string_view line, std::size_t after) {
    return after < line.size() && line[after] >= 'A' && line[after] <= 'Z';
}

} // namespace MatchRules
