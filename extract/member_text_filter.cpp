#include "extract/member_text_filter.h"

#include "logs/record_text.h"

#include <string>
#include <utility>

namespace {

constexpr std::size_t keyLength = 4;

// Every spelling of the key that differs from it in the case of letters only.
std::vector<std::string> spellingsOf(std::string_view key) {
    std::vector<std::string> spellings{std::string(key)};
    for (std::size_t at = 0; at < key.size(); ++at) {
        const char upper = upperCaseLetter(key[at]);
        const char lower =
            upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
        if (upper == lower) {
            continue;
        }
        const std::size_t before = spellings.size();
        for (std::size_t i = 0; i < before; ++i) {
            spellings[i][at] = upper;
            spellings.push_back(spellings[i]);
            spellings.back()[at] = lower;
        }
    }
    return spellings;
}

// The keys of the texts: up to four letters each, so at most 16 spellings a text.
std::vector<std::string> keysOf(const std::vector<std::string_view>& texts) {
    std::vector<std::string> keys;
    for (const std::string_view text : texts) {
        if (!text.empty()) {
            for (std::string& spelling : spellingsOf(text.substr(0, keyLength))) {
                keys.push_back(std::move(spelling));
            }
        }
    }
    return keys;
}

} // namespace

MemberTextFilter::MemberTextFilter(const std::vector<std::string_view>& texts)
    : MemberTextFilter(keysOf(texts)) {}

MemberTextFilter::MemberTextFilter(const std::vector<std::string>& keys)
    : starts_(SearchKernels::StartFilter::tableBitsFor(keys.size())) {
    for (const std::string& key : keys) {
        starts_.add(key);
    }
}
