#include "extract/member_text_filter.h"

#include "logs/record_text.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t keyLength = 4;
constexpr std::size_t mostSpellings = std::size_t{1} << 15;

// The start of a text that the filter holds, in upper case.
std::string_view keyOf(std::string_view text, char (&upper)[keyLength]) {
    const std::size_t length = std::min(text.size(), keyLength);
    for (std::size_t at = 0; at < length; ++at) {
        upper[at] = upperCaseLetter(text[at]);
    }
    return {upper, length};
}

bool isLetter(char upper) {
    return upper >= 'A' && upper <= 'Z';
}

// The key's letters, a bit each.
unsigned lettersOf(std::string_view key) {
    unsigned letters = 0;
    for (std::size_t at = 0; at < key.size(); ++at) {
        letters |= isLetter(key[at]) ? 1U << at : 0U;
    }
    return letters;
}

std::size_t spellingsOf(const std::vector<std::string_view>& texts) {
    std::size_t spellings = 0;
    for (const std::string_view text : texts) {
        char upper[keyLength];
        spellings +=
            text.empty() ? 0 : std::size_t{1} << std::popcount(lettersOf(keyOf(text, upper)));
    }
    return spellings;
}

} // namespace

bool MemberTextFilter::selectiveFor(const std::vector<std::string_view>& texts) {
    return spellingsOf(texts) <= mostSpellings;
}

// Every spelling of each start that differs from it in the case of letters only: the letters
// that a subset of the key's letters names are in lower case.
MemberTextFilter::MemberTextFilter(const std::vector<std::string_view>& texts)
    : starts_(SearchKernels::StartFilter::tableBitsFor(spellingsOf(texts))) {
    for (const std::string_view text : texts) {
        if (text.empty()) {
            continue;
        }
        char upper[keyLength];
        const std::string_view key = keyOf(text, upper);
        const unsigned letters = lettersOf(key);
        for (unsigned lower = letters;; lower = (lower - 1) & letters) {
            char spelling[keyLength];
            for (std::size_t at = 0; at < key.size(); ++at) {
                spelling[at] =
                    (lower >> at & 1U) != 0 ? static_cast<char>(key[at] - 'A' + 'a') : key[at];
            }
            starts_.add({spelling, key.size()});
            if (lower == 0) {
                break;
            }
        }
    }
}
