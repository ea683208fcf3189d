#include "extract/match_rules.h"

namespace MatchRules {

namespace {

// A note such as "via Q1AB" names the station that relayed the contact, not the contact.
bool precededByVia(std::string_view line, std::size_t memberAt) {
    constexpr std::size_t markerLength = 4;
    if (memberAt < markerLength) {
        return false;
    }
    const std::string_view marker = line.substr(memberAt - markerLength, markerLength);
    return marker == "via " || marker == "VIA ";
}

} // namespace

bool acceptsOccurrence(std::string_view line, std::size_t at, std::size_t memberLength,
                       std::string_view modeFilter) {
    if (followedByCapital(line, at + memberLength) || precededByVia(line, at)) {
        return false;
    }
    return modeFilter.empty() || line.find(modeFilter) != std::string_view::npos;
}

} // namespace MatchRules
