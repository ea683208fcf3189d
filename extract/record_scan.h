#pragma once

#include "extract/member_scan.h"
#include "extract/record_matcher.h"
#include "extract/served_group.h"
#include "logs/record_reader.h"

#include <cstddef>
#include <string_view>
#include <vector>

// One pass over a log's records for a group of consecutive members of the list, standing in
// for each member's own pass, as GroupScan does for a log read as lines: the first member's
// records go to the sink as they are found, the others' are kept and handed on by replay, and
// a failure of the log is raised for every member whose own pass would have met it.
class RecordScan {
  public:
    // The texts must outlive the scan. recordBytes bounds the records kept; members whose
    // records do not fit are left out of the group (servedMembers).
    RecordScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
               bool uniqueOnly, std::size_t recordBytes);

    // The group's members are retired through the scan's own matcher.
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

    // Reads the records from where the reader stands, calling heartbeat every few records.
    // Fails where the first member's own pass would fail, after its records were handed on.
    void run(RecordReader& reader, const RecordSink& firstMemberSink, const Heartbeat& heartbeat);
    // How many members, from the first, the pass served; at least 1.
    std::size_t servedMembers() const { return group_.servedMembers(); }
    // Hands on a served member's records (not the first's), in log order, and then fails if
    // its own pass would have failed.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    RecordMatcher matcher_;
    ServedGroup group_;
};
