#pragma once

#include "extract/member_automaton.h"
#include "extract/search_kernels.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Receives a line that the match rules accept for a member of the group (its index), without
// the line end. The view is valid only during the call.
using AcceptedLine = std::function<void(std::size_t member, std::string_view line)>;

// Puts every line of a run of log lines to the match rules for many members at once, in one
// pass over the bytes. A filter on the members' first bytes (up to four) passes over most of
// the bytes; where a member may start, an automaton of all the members reads on until no
// member can be under way, and reports each member that ends on the way. As in a member's own
// pass, only each member's first occurrence in a line is put to the rules, and a line in which
// every text still looked for has occurred is passed over to its end. The work is bounded by
// the bytes read plus the members found per line, however much the members share.
class GroupMatcher {
  public:
    // The texts must outlive the matcher. A member's index is its place in the vector; empty
    // members accept nothing, and a text may occur more than once. The matcher takes the
    // members from the first for as long as its automaton stays within its bound of states
    // (members()); it looks for no other. The mode filter (empty: none) must outlive it too.
    GroupMatcher(const std::vector<std::string_view>& members, std::string_view modeFilter);

    // How many members, from the first, the matcher looks for; at least 1 when there is one.
    std::size_t members() const { return textOf_.size(); }

    // Reports each accepted pair of member and line, line by line in log order. The lines are
    // whole lines with their line ends, as LineFile::readWholeLines gives them.
    void scan(std::string_view lines, const AcceptedLine& onAccepted);

    // The member takes no further lines.
    void retire(std::size_t member);

  private:
    // A distinct member text and the members that hold it.
    struct Text {
        std::uint32_t length;
        std::uint32_t firstMember; // into membersByText_
        std::uint32_t endMember;
        std::uint32_t liveMembers; // not retired
        std::uint64_t lastLine;    // the line of its last occurrence
    };

    const char* follow(const char* at, const char* end);
    bool report(std::uint32_t longest, const char* last);
    void take(const std::vector<std::string_view>& members);
    void checkOccurrence(const Text& text, const char* at);
    void findNextLine(const char* at);
    std::string_view currentLine() const {
        return {lineStart_, static_cast<std::size_t>(lineEnd_ - lineStart_)};
    }

    static constexpr std::uint32_t noText = MemberAutomaton::none;

    std::vector<Text> texts_; // the distinct texts, numbered as the automaton numbers them
    std::vector<std::uint32_t> membersByText_;
    std::vector<std::uint32_t> textOf_; // per member; noText for an empty member
    std::vector<bool> retired_;
    std::size_t liveTexts_ = 0; // texts that some member not retired holds
    MemberAutomaton automaton_;
    SearchKernels::StartFilter filter_;
    const std::string_view modeFilter_;

    // The number of scans so far, the bytes of the last one, and the last line in them that
    // held a member. A line is known by the number of its scan and its place in the bytes.
    std::uint64_t scans_ = 0;
    const char* scanStart_ = nullptr;
    const char* scanEnd_ = nullptr;
    const char* lineStart_ = nullptr;
    const char* lineEnd_ = nullptr;
    std::size_t unseenInLine_ = 0; // of the live texts at the line's start, those not seen in it
    const AcceptedLine* onAccepted_ = nullptr;
};
