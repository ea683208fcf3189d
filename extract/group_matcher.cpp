#include "extract/group_matcher.h"

#include "extract/match_rules.h"
#include "files/line_ends.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t filterKeyLength = 4;
// About 20 MiB of tables at most: far more than 32,768 calls need (some 230,000 states).
constexpr std::size_t stateBound = std::size_t{1} << 19;
// A table of steps of 16 MiB at most: 10,000 calls of letters, digits and a few signs fit.
constexpr std::size_t stepTableBound = std::size_t{4} << 20;

std::size_t bytesOf(const std::vector<std::string_view>& texts) {
    std::size_t bytes = 0;
    for (const std::string_view text : texts) {
        bytes += text.size();
    }
    return bytes;
}

} // namespace

GroupMatcher::GroupMatcher(const std::vector<std::string_view>& members,
                           std::string_view modeFilter)
    : automaton_(stateBound, bytesOf(members), stepTableBound),
      filter_(SearchKernels::StartFilter::tableBitsFor(members.size())), modeFilter_(modeFilter) {
    take(members);
    automaton_.finish();
}

// Adds members to the automaton until one does not fit, and gathers the members of each text.
void GroupMatcher::take(const std::vector<std::string_view>& members) {
    for (const std::string_view member : members) {
        std::uint32_t text = noText;
        if (!member.empty()) {
            text = automaton_.add(member);
            if (text == noText) {
                break;
            }
            if (text == texts_.size()) {
                texts_.push_back({static_cast<std::uint32_t>(member.size()), 0, 0, 0, 0});
                filter_.add(member.substr(0, filterKeyLength));
            }
            ++texts_[text].liveMembers;
        }
        textOf_.push_back(text);
    }
    retired_.assign(textOf_.size(), false);
    liveTexts_ = texts_.size();
    // The members of each text, in order: a counting sort by text.
    std::uint32_t at = 0;
    for (Text& text : texts_) {
        text.firstMember = text.endMember = at;
        at += text.liveMembers;
    }
    membersByText_.resize(at);
    for (std::uint32_t member = 0; member < textOf_.size(); ++member) {
        if (textOf_[member] != noText) {
            membersByText_[texts_[textOf_[member]].endMember++] = member;
        }
    }
}

void GroupMatcher::retire(std::size_t member) {
    if (textOf_[member] != noText && !retired_[member]) {
        retired_[member] = true;
        if (--texts_[textOf_[member]].liveMembers == 0) {
            --liveTexts_;
        }
    }
}

void GroupMatcher::scan(std::string_view lines, const AcceptedLine& onAccepted) {
    onAccepted_ = &onAccepted;
    ++scans_;
    scanStart_ = lines.data();
    lineStart_ = scanStart_;
    lineEnd_ = scanStart_;
    scanEnd_ = lines.data() + lines.size();
    const char* const end = scanEnd_;
    for (const char* at = lines.data(); (at = filter_.next(at, end)) != end;) {
        at = follow(at, end);
    }
}

// From a byte where a member may start, the automaton reads until it is back at its start
// state: then no member that began on the way is still under way, and the filter takes over
// again. Returns where it stopped.
const char* GroupMatcher::follow(const char* at, const char* end) {
    MemberAutomaton::State state = MemberAutomaton::start;
    for (; at != end; ++at) {
        state = automaton_.step(state, static_cast<unsigned char>(*at));
        if (state == MemberAutomaton::start) {
            return at + 1;
        }
        if (const std::uint32_t text = automaton_.longestEnding(state);
            text != noText && report(text, at)) {
            return lineEnd_;
        }
    }
    return end;
}

// The texts that end at `last`, longest first. A text seen before in the same line stops the
// walk: its shorter endings were seen with it, and only first occurrences count. They all end
// before the same byte, so when that byte rejects one, it rejects all. True when every text
// that members still take has been seen in the line: the rest of it can hold no first
// occurrence.
bool GroupMatcher::report(std::uint32_t longest, const char* last) {
    if (last >= lineEnd_) {
        findNextLine(last);
    }
    const std::uint64_t line = scans_ << 32 | static_cast<std::uint64_t>(lineStart_ - scanStart_);
    const bool rejected = MatchRules::followedByCapital(currentLine(), last + 1 - lineStart_);
    for (std::uint32_t number = longest; number != noText;
         number = automaton_.shorterEnding(number)) {
        Text& text = texts_[number];
        if (text.lastLine == line) {
            break;
        }
        text.lastLine = line;
        if (text.liveMembers > 0) {
            --unseenInLine_;
            if (!rejected) {
                checkOccurrence(text, last + 1 - text.length);
            }
        }
    }
    return unseenInLine_ == 0;
}

// The rules decide once for all members that hold the text.
void GroupMatcher::checkOccurrence(const Text& text, const char* at) {
    const std::string_view line = currentLine();
    if (!MatchRules::acceptsOccurrence(line, static_cast<std::size_t>(at - lineStart_), text.length,
                                       modeFilter_)) {
        return;
    }
    for (std::uint32_t i = text.firstMember; i < text.endMember; ++i) {
        const std::uint32_t member = membersByText_[i];
        if (!retired_[member]) {
            (*onAccepted_)(member, line);
        }
    }
}

// Makes [lineStart_, lineEnd_) the line that holds `at`, which lies past the last one found.
// Lines are only looked for where a member occurs, and the bytes are searched in order, so a
// line is found once.
void GroupMatcher::findNextLine(const char* at) {
    const char* lastEnd = findLastLineEnd(lineEnd_, at);
    lineStart_ = lastEnd != nullptr ? lastEnd + 1 : lineEnd_;
    lineEnd_ = findLineEnd(at, scanEnd_);
    unseenInLine_ = liveTexts_;
}
