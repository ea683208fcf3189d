#pragma once

#include "extract/member_scan.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines accepted for the members of a group, kept in log order until the group is
// replayed, within a bound on the bytes they take. A line that would take the store past the
// bound makes the group give up its last members, whose lines are dropped, until it fits; the
// first member always stays (its lines are never kept: they are written as they are found).
class GroupRecords {
  public:
    GroupRecords(std::size_t members, std::size_t byteBound);

    // Keeps a copy of the line for a member after the first; does nothing for a member that
    // the group gave up.
    void add(std::size_t member, std::string_view line);
    // The members still in the group, counted from the first.
    std::size_t members() const { return members_; }
    // Hands the member's lines on in the order they were added, calling heartbeat after each
    // block of them.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat) const;

  private:
    void giveUpMembersFor(std::size_t extraBytes);

    // Per member: each line as its length (four bytes) followed by its bytes.
    std::vector<std::string> lines_;
    std::size_t bytes_; // the strings and their capacities
    std::size_t bound_;
    std::size_t members_;
};
