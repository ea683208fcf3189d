#include "extract/record_matcher.h"

#include "logs/record_text.h"

#include <algorithm>
#include <bit>

namespace {

// FNV-1a over the text's bytes in upper case: a text and its other spellings hash alike.
std::uint64_t hashIgnoringCase(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(upperCaseLetter(c))) * 1099511628211ULL;
    }
    return hash;
}

// The place of a text's start in the table of starts: its first two bytes in upper case, or
// its one byte beyond them.
std::size_t startOf(std::string_view text) {
    constexpr std::size_t pairs = std::size_t{1} << 16;
    const auto first = static_cast<unsigned char>(upperCaseLetter(text[0]));
    if (text.size() == 1) {
        return pairs + first;
    }
    return std::size_t{first} << 8 | static_cast<unsigned char>(upperCaseLetter(text[1]));
}

constexpr std::size_t startPlaces = (std::size_t{1} << 16) + 256;

} // namespace

RecordMatcher::RecordMatcher(const std::vector<std::string_view>& members,
                             std::string_view modeFilter)
    : slots_(std::bit_ceil(std::max<std::size_t>(2 * members.size(), 16))),
      starts_(startPlaces, false), retired_(members.size(), false),
      modeFilter_(trimBlanks(modeFilter)) {
    textOf_.reserve(members.size());
    for (std::uint32_t member = 0; member < members.size(); ++member) {
        const std::uint32_t text = members[member].empty() ? noText : add(members[member]);
        if (text != noText) {
            texts_[text].members.push_back(member);
            ++texts_[text].liveMembers;
        }
        textOf_.push_back(text);
    }
}

// The number of the text, in any case; noText when no member holds it.
std::uint32_t RecordMatcher::find(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].text != 0; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.hash == hash && equalIgnoringCase(texts_[slot.text - 1].upper, text)) {
            return slot.text - 1;
        }
    }
    return noText;
}

std::uint32_t RecordMatcher::add(std::string_view member) {
    const std::uint64_t hash = hashIgnoringCase(member);
    if (const std::uint32_t text = find(member, hash); text != noText) {
        return text;
    }
    starts_[startOf(member)] = true;
    Text text;
    text.upper.resize(member.size());
    std::transform(member.begin(), member.end(), text.upper.begin(), upperCaseLetter);
    texts_.push_back(std::move(text));
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].text != 0) {
        at = (at + 1) & mask;
    }
    slots_[at] = {hash, static_cast<std::uint32_t>(texts_.size())};
    return static_cast<std::uint32_t>(texts_.size() - 1);
}

void RecordMatcher::retire(std::size_t member) {
    if (textOf_[member] != noText && !retired_[member]) {
        retired_[member] = true;
        --texts_[textOf_[member]].liveMembers;
    }
}

void RecordMatcher::match(const LogRecord& record, const AcceptedRecord& onAccepted) {
    ++records_;
    named_.clear();
    for (const std::string_view call : record.calls) {
        lookUp(call);
        if (call.find('/') == std::string_view::npos) {
            continue;
        }
        for (std::size_t from = 0; from <= call.size();) {
            const std::size_t slash = std::min(call.find('/', from), call.size());
            lookUp(call.substr(from, slash - from));
            from = slash + 1;
        }
    }
    if (named_.empty() || !passesModeFilter(record)) {
        return;
    }
    for (const std::uint32_t text : named_) {
        for (const std::uint32_t member : texts_[text].members) {
            if (!retired_[member]) {
                onAccepted(member);
            }
        }
    }
}

void RecordMatcher::lookUp(std::string_view text) {
    if (text.empty() || !starts_[startOf(text)]) {
        return;
    }
    const std::uint32_t number = find(text, hashIgnoringCase(text));
    if (number == noText) {
        return;
    }
    Text& named = texts_[number];
    if (named.liveMembers > 0 && named.lastRecord != records_) {
        named.lastRecord = records_;
        named_.push_back(number);
    }
}

bool RecordMatcher::passesModeFilter(const LogRecord& record) const {
    return modeFilter_.empty() ||
           std::any_of(record.modes.begin(), record.modes.end(),
                       [&](std::string_view mode) { return equalIgnoringCase(mode, modeFilter_); });
}
