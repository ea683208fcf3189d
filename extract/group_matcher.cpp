#include "extract/group_matcher.h"

#include "extract/match_rules.h"
#include "files/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t maxKeyLength = 4;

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

std::uint64_t keyOf(std::string_view text) {
    return keyOf(text.data(), std::min(text.size(), maxKeyLength));
}

std::size_t slotIndex(std::uint64_t key, std::uint64_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32 & mask);
}

unsigned pairAt(const char* at) {
    return static_cast<unsigned char>(at[0]) |
           static_cast<unsigned>(static_cast<unsigned char>(at[1])) << 8;
}

} // namespace

GroupMatcher::GroupMatcher(const std::vector<std::string_view>& members)
    : starts_(65536, 0), lastLine_(members.size(), 0), retired_(members.size(), false) {
    addEntries(members);
}

// Sorts the members by key, length and text, and gathers them into runs of one length and
// key, and the runs into hash table slots of one key.
void GroupMatcher::addEntries(const std::vector<std::string_view>& members) {
    for (std::size_t member = 0; member < members.size(); ++member) {
        const std::string_view text = members[member];
        if (text.empty()) {
            continue;
        }
        entries_.push_back({keyOf(text), text, static_cast<std::uint32_t>(member)});
        keyLengths_ |= 1U << std::min(text.size(), maxKeyLength);
        for (int second = 0; second < 256; ++second) {
            markStart(static_cast<unsigned char>(text[0]),
                      text.size() > 1 ? static_cast<unsigned char>(text[1])
                                      : static_cast<unsigned char>(second));
        }
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        if (a.text.size() != b.text.size()) {
            return a.text.size() < b.text.size();
        }
        return a.text < b.text;
    });

    std::size_t keys = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        keys += i == 0 || entries_[i].key != entries_[i - 1].key;
    }
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * keys)));
    slotMask_ = slots_.size() - 1;

    std::uint32_t slotRuns = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view text = entries_[i].text;
        if (i == 0 || text.size() != entries_[i - 1].text.size() ||
            keyOf(text) != keyOf(entries_[i - 1].text)) {
            runs_.push_back({static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(i),
                             static_cast<std::uint32_t>(i)});
        }
        ++runs_.back().end;
        const bool lastOfKey =
            i + 1 == entries_.size() || keyOf(entries_[i + 1].text) != keyOf(text);
        if (lastOfKey) {
            addSlot(keyOf(text), slotRuns, static_cast<std::uint32_t>(runs_.size()));
            slotRuns = static_cast<std::uint32_t>(runs_.size());
        }
    }
}

void GroupMatcher::addSlot(std::uint64_t key, std::uint32_t firstRun, std::uint32_t endRun) {
    std::size_t index = slotIndex(key, slotMask_);
    while (slots_[index].key != 0) {
        index = (index + 1) & slotMask_;
    }
    slots_[index] = {key, firstRun, endRun};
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
    for (const char* at = lines.data(); at < last; ++at) {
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
            for (std::uint32_t run = slot->firstRun; run < slot->endRun; ++run) {
                checkRun(runs_[run], at, end);
            }
        }
    }
}

// The members of the run whose text stands at `at`.
void GroupMatcher::checkRun(const LengthRun& run, const char* at, const char* end) {
    if (run.length > static_cast<std::size_t>(end - at)) {
        return;
    }
    const std::string_view text(at, run.length);
    const auto last = entries_.begin() + run.end;
    auto entry = std::lower_bound(entries_.begin() + run.begin, last, text,
                                  [](const Entry& e, std::string_view t) { return e.text < t; });
    for (; entry != last && entry->text == text; ++entry) {
        checkOccurrence(entry->member, run.length, at, end);
    }
}

// A member's first occurrence in a line goes to the rules; later ones are passed over.
void GroupMatcher::checkOccurrence(std::uint32_t member, std::size_t length, const char* at,
                                   const char* end) {
    if (retired_[member]) {
        return;
    }
    findLine(at, end);
    const std::uint64_t line = scans_ << 32 | static_cast<std::uint64_t>(lineStart_ - scanStart_);
    if (lastLine_[member] == line) {
        return;
    }
    lastLine_[member] = line;
    const std::string_view text(lineStart_, static_cast<std::size_t>(lineEnd_ - lineStart_));
    if (MatchRules::acceptsOccurrence(text, static_cast<std::size_t>(at - lineStart_), length,
                                      modeFilter_)) {
        (*onAccepted_)(member, text);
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
