#include "extract/group_matcher.h"

#include "extract/match_rules.h"
#include "files/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t maxKeyLength = 4;
constexpr std::size_t restBytes = 8;
constexpr std::uint32_t noEntry = ~std::uint32_t{0};
// Slots with up to this many members are compared one by one, larger ones searched by halves.
constexpr std::uint32_t fewMembers = 8;

// The first `length` bytes (at most four) as a key; the length is part of it, so that no key
// is 0 and a short member's key differs from a longer one's.
std::uint64_t keyOf(const char* bytes, std::size_t length) {
    std::uint32_t packed = 0;
    if (length == maxKeyLength) {
        std::memcpy(&packed, bytes, maxKeyLength); // one load
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            packed |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
        }
    }
    return std::uint64_t{length} << 32 | packed;
}

std::size_t keyLengthOf(std::size_t textLength) {
    return std::min(textLength, maxKeyLength);
}

// Up to eight bytes packed into a number, the first in the lowest byte, so that a mask keeps
// the first bytes of a longer packing.
std::uint64_t packed(const char* bytes, std::size_t length) {
    std::uint64_t value = 0;
    if (length >= restBytes && std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, restBytes); // one load
        return value;
    }
    for (std::size_t i = 0; i < std::min(length, restBytes); ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return value;
}

// The packed rest of a text of that length: the bytes after its key, at most eight.
std::size_t restLengthOf(std::size_t textLength) {
    return std::min(textLength - keyLengthOf(textLength), restBytes);
}

std::uint64_t restMask(std::size_t restLength) {
    return restLength >= restBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * restLength)) - 1;
}

std::size_t slotIndex(std::uint64_t key, std::uint64_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32 & mask);
}

unsigned pairAt(const char* at) {
    return static_cast<unsigned char>(at[0]) |
           static_cast<unsigned>(static_cast<unsigned char>(at[1])) << 8;
}

} // namespace

// A member's text while the tables are built.
struct GroupMatcher::Text {
    std::uint64_t key;
    std::uint64_t rest;
    std::string_view bytes;
    std::uint32_t member;
};

GroupMatcher::GroupMatcher(const std::vector<std::string_view>& members)
    : starts_(65536, 0), entryOf_(members.size(), noEntry) {
    std::vector<Text> texts;
    for (std::size_t member = 0; member < members.size(); ++member) {
        const std::string_view text = members[member];
        if (text.empty()) {
            continue;
        }
        const std::size_t keyLength = keyLengthOf(text.size());
        texts.push_back({keyOf(text.data(), keyLength),
                         packed(text.data() + keyLength, restLengthOf(text.size())), text,
                         static_cast<std::uint32_t>(member)});
        keyLengths_ |= 1U << keyLength;
        const auto first = static_cast<unsigned char>(text[0]);
        if (text.size() > 1) {
            markStart(first, static_cast<unsigned char>(text[1]));
        } else {
            for (int second = 0; second < 256; ++second) {
                markStart(first, static_cast<unsigned char>(second)); // any byte may follow
            }
        }
    }
    std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        if (a.bytes.size() != b.bytes.size()) {
            return a.bytes.size() < b.bytes.size();
        }
        if (a.rest != b.rest) {
            return a.rest < b.rest;
        }
        return a.bytes < b.bytes;
    });
    addEntries(texts);
}

// Makes the entries in the sorted order and gathers those of each key into a hash table slot.
void GroupMatcher::addEntries(const std::vector<Text>& sorted) {
    std::size_t keys = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        keys += i == 0 || sorted[i].key != sorted[i - 1].key;
    }
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * keys)));
    slotMask_ = slots_.size() - 1;
    entries_.reserve(sorted.size());

    std::uint32_t keyBegin = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Text& text = sorted[i];
        entryOf_[text.member] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({text.rest, 0, text.bytes.data(), text.member,
                            static_cast<std::uint32_t>(text.bytes.size())});
        if (i + 1 == sorted.size() || sorted[i + 1].key != text.key) {
            addSlot(text.key, keyBegin, static_cast<std::uint32_t>(i + 1));
            keyBegin = static_cast<std::uint32_t>(i + 1);
        }
    }
}

void GroupMatcher::addSlot(std::uint64_t key, std::uint32_t begin, std::uint32_t end) {
    std::size_t index = slotIndex(key, slotMask_);
    while (slots_[index].key != 0) {
        index = (index + 1) & slotMask_;
    }
    slots_[index] = {key, begin, end};
}

const GroupMatcher::Slot* GroupMatcher::slotOf(std::uint64_t key) const {
    for (std::size_t index = slotIndex(key, slotMask_); slots_[index].key != 0;
         index = (index + 1) & slotMask_) {
        if (slots_[index].key == key) {
            return &slots_[index];
        }
    }
    return nullptr;
}

void GroupMatcher::markStart(unsigned char first, unsigned char second) {
    starts_[first | static_cast<unsigned>(second) << 8] = 1;
}

bool GroupMatcher::mayStartAt(const char* at) const {
    return starts_[pairAt(at)] != 0;
}

void GroupMatcher::retire(std::size_t member) {
    if (entryOf_[member] != noEntry) {
        entries_[entryOf_[member]].lastLine = retired;
    }
}

void GroupMatcher::scan(std::string_view lines, std::string_view modeFilter,
                        const AcceptedLine& onAccepted) {
    if (lines.empty()) {
        return;
    }
    modeFilter_ = modeFilter;
    onAccepted_ = &onAccepted;
    ++scans_;
    scanStart_ = lines.data();
    lineStart_ = scanStart_;
    lineEnd_ = scanStart_;
    const char* const end = lines.data() + lines.size();
    const char* const last = end - 1;
    const std::uint8_t* const starts = starts_.data();
    const char* at = lines.data();
    // Four bytes at a time, with one branch, which is taken only where a member may start.
    for (; last - at >= 4; at += 4) {
        if ((starts[pairAt(at)] | starts[pairAt(at + 1)] | starts[pairAt(at + 2)] |
             starts[pairAt(at + 3)]) != 0) {
            for (const char* one = at; one < at + 4; ++one) {
                if (mayStartAt(one)) {
                    visit(one, end);
                }
            }
        }
    }
    for (; at < last; ++at) {
        if (mayStartAt(at)) {
            visit(at, end);
        }
    }
    visit(last, end); // the last byte has no pair; visit tests it alone
}

// A byte where a member may start: the members whose key stands there are compared in full.
void GroupMatcher::visit(const char* at, const char* end) {
    const auto left = static_cast<std::size_t>(end - at);
    for (std::size_t length = 1; length <= maxKeyLength && length <= left; ++length) {
        if ((keyLengths_ >> length & 1) == 0) {
            continue;
        }
        if (const Slot* slot = slotOf(keyOf(at, length))) {
            if (slot->end - slot->begin <= fewMembers) {
                checkFew(*slot, length, at, end);
            } else {
                checkMany(*slot, length, at, end);
            }
        }
    }
}

// Compares each member of the slot with the bytes at `at`: its rest at once, packed, and the
// bytes beyond that only for a long member.
void GroupMatcher::checkFew(const Slot& slot, std::size_t keyLength, const char* at,
                            const char* end) {
    const auto left = static_cast<std::size_t>(end - at);
    const std::uint64_t bytesAfterKey =
        packed(at + keyLength, std::min(left - keyLength, restBytes));
    for (std::uint32_t i = slot.begin; i < slot.end; ++i) {
        Entry& entry = entries_[i];
        if (entry.length > left) {
            return; // the rest are longer still
        }
        if ((bytesAfterKey & restMask(restLengthOf(entry.length))) == entry.rest &&
            tailMatches(entry, at)) {
            checkOccurrence(entry, at, end);
        }
    }
}

// The same for many members: those of each length are found by halves.
void GroupMatcher::checkMany(const Slot& slot, std::size_t keyLength, const char* at,
                             const char* end) {
    const auto left = static_cast<std::size_t>(end - at);
    const auto first = entries_.begin() + slot.begin;
    const auto last = entries_.begin() + slot.end;
    for (auto lengthBegin = first; lengthBegin != last && lengthBegin->length <= left;) {
        const std::uint32_t length = lengthBegin->length;
        const auto lengthEnd = std::partition_point(
            lengthBegin, last, [length](const Entry& e) { return e.length <= length; });
        const std::uint64_t rest = packed(at + keyLength, restLengthOf(length));
        auto entry = std::partition_point(lengthBegin, lengthEnd,
                                          [rest](const Entry& e) { return e.rest < rest; });
        for (; entry != lengthEnd && entry->rest == rest; ++entry) {
            if (tailMatches(*entry, at)) {
                checkOccurrence(*entry, at, end);
            }
        }
        lengthBegin = lengthEnd;
    }
}

// The bytes of a long member beyond its key and packed rest.
bool GroupMatcher::tailMatches(const Entry& entry, const char* at) const {
    const std::size_t compared = keyLengthOf(entry.length) + restLengthOf(entry.length);
    return entry.length == compared ||
           std::memcmp(at + compared, entry.text + compared, entry.length - compared) == 0;
}

// A member's first occurrence in a line goes to the rules; later ones are passed over.
void GroupMatcher::checkOccurrence(Entry& entry, const char* at, const char* end) {
    if (entry.lastLine == retired) {
        return;
    }
    findLine(at, end);
    const std::uint64_t line = scans_ << 32 | static_cast<std::uint64_t>(lineStart_ - scanStart_);
    if (entry.lastLine == line) {
        return;
    }
    entry.lastLine = line;
    const std::string_view text(lineStart_, static_cast<std::size_t>(lineEnd_ - lineStart_));
    if (MatchRules::acceptsOccurrence(text, static_cast<std::size_t>(at - lineStart_), entry.length,
                                      modeFilter_)) {
        (*onAccepted_)(entry.member, text);
    }
}

// Makes [lineStart_, lineEnd_) the line that holds `at`. Lines are only looked for where a
// member occurs, and the bytes are searched in order, so a line is found once.
void GroupMatcher::findLine(const char* at, const char* end) {
    if (at < lineEnd_) {
        return;
    }
    const char* lastEnd = findLastLineEnd(lineEnd_, at);
    lineStart_ = lastEnd != nullptr ? lastEnd + 1 : lineEnd_;
    lineEnd_ = findLineEnd(at, end);
}
