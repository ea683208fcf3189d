#pragma once

#include "extract/group_matcher.h"
#include "logs/member.h"
#include "logs/record_facts.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The calls of a group's members as the texts that a scan's matcher looks for: every call a
// text of its own, the members' calls one after the other.
class GroupCalls {
  public:
    // The members must outlive the calls.
    explicit GroupCalls(std::span<const Member> members);

    const std::vector<std::string_view>& texts() const { return texts_; }
    // The member whose call the text is.
    std::size_t memberOf(std::size_t text) const { return memberOf_[text]; }
    // Its texts: [firstText(member), firstText(member + 1)).
    std::size_t firstText(std::size_t member) const { return firstText_[member]; }
    // How many members, from the first, have all their calls among the first `texts` texts.
    std::size_t membersWithin(std::size_t texts) const;

  private:
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> memberOf_;
    std::vector<std::size_t> firstText_; // per member, and the number of texts after the last
};

// A GroupScan's source that looks for members rather than texts: it wraps a source of the
// group's calls (LineSource, RecordSource) and reports a line that several calls of one
// member accept once, for the member.
template <class CallSource> class MemberSource {
  public:
    static constexpr std::size_t stepsPerHeartbeat = CallSource::stepsPerHeartbeat;

    // Both must outlive this source; the calls' source looks for calls.texts().
    MemberSource(const GroupCalls& calls, CallSource& source)
        : calls_(calls), source_(source), members_(calls.membersWithin(source.members())),
          lastLine_(members_, nullptr), lastStep_(members_, 0) {}

    std::size_t members() const { return members_; }
    const RecordFacts* facts() { return source_.facts(); }
    void retire(std::size_t member) {
        for (std::size_t text = calls_.firstText(member); text < calls_.firstText(member + 1);
             ++text) {
            source_.retire(text);
        }
    }
    // A call's lines come in log order within a step, so a line that another call of the member
    // gave is the last one that the member was given.
    bool next(const AcceptedLine& onAccepted) {
        ++step_;
        return source_.next([&](std::size_t text, std::string_view line) {
            const std::size_t member = calls_.memberOf(text);
            if (member >= members_ ||
                (lastStep_[member] == step_ && lastLine_[member] == line.data())) {
                return;
            }
            lastStep_[member] = step_;
            lastLine_[member] = line.data();
            onAccepted(member, line);
        });
    }

  private:
    const GroupCalls& calls_;
    CallSource& source_;
    std::size_t members_;
    std::vector<const char*> lastLine_; // per member: the line it was last given, in lastStep_
    std::vector<std::uint64_t> lastStep_;
    std::uint64_t step_ = 0;
};
