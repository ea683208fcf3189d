#pragma once

#include <cstddef>
#include <string_view>

// Whether one log line is a record of a contact with one member. Byte-exact text tests on the
// raw line; no field is parsed.
namespace MatchRules {

// Looks only at the member's first occurrence in the line: it must not be followed by a
// capital letter A-Z nor preceded by "via " or "VIA ". A non-empty mode filter must occur
// anywhere in the line. The empty member accepts no line.
bool acceptsRecord(std::string_view line, std::string_view member, std::string_view modeFilter);

// The tests that follow the search, for a member whose first occurrence in the line covers
// memberLength bytes from index `at`: what acceptsRecord decides once it has found it.
bool acceptsOccurrence(std::string_view line, std::size_t at, std::size_t memberLength,
                       std::string_view modeFilter);

} // namespace MatchRules
