#pragma once

#include <string_view>

// Whether one log line is a record of a contact with one member. Byte-exact text tests on the
// raw line; no field is parsed.
namespace MatchRules {

// Looks only at the member's first occurrence in the line: it must not be followed by a
// capital letter A-Z nor preceded by "via " or "VIA ". A non-empty mode filter must occur
// anywhere in the line. The empty member accepts no line.
bool acceptsRecord(std::string_view line, std::string_view member, std::string_view modeFilter);

} // namespace MatchRules
