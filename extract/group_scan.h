#pragma once

#include "extract/group_matcher.h"
#include "extract/member_scan.h"
#include "extract/served_group.h"
#include "files/line_file.h"

#include <cstddef>
#include <string_view>
#include <vector>

// One pass over the log for a group of consecutive members of the list, standing in for each
// member's own pass. The first member's lines go to the sink as they are found, exactly as in
// its own pass; the others' are kept (GroupRecords) and handed on by replay. A failure of the
// log is kept too, and raised for every member whose own pass would have met it.
class GroupScan {
  public:
    // The texts must outlive the scan. recordBytes bounds the lines kept in memory (more go to
    // a scratch file); members that the matcher cannot take, or whose lines fit nowhere, are
    // left out of the group (servedMembers).
    GroupScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
              bool uniqueOnly, std::size_t recordBytes);

    // The group's members are retired through the scan's own matcher.
    GroupScan(const GroupScan&) = delete;
    GroupScan& operator=(const GroupScan&) = delete;

    // Reads the log from where it stands, calling heartbeat before each read. Fails where the
    // first member's own pass would fail, after its lines were handed on.
    void run(LineFile& log, const RecordSink& firstMemberSink, const Heartbeat& heartbeat);
    // How many members, from the first, the pass served; at least 1.
    std::size_t servedMembers() const { return group_.servedMembers(); }
    // Hands on a served member's lines (not the first's), in log order, and then fails if its
    // own pass would have failed. Calls heartbeat after each block of lines.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    GroupMatcher matcher_;
    ServedGroup group_;
};
