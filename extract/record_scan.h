#pragma once

#include "extract/group_records.h"
#include "extract/member_scan.h"
#include "extract/record_matcher.h"
#include "extract/record_reader.h"

#include <cstddef>
#include <exception>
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

    // Reads the records from where the reader stands, calling heartbeat every few records.
    // Fails where the first member's own pass would fail, after its records were handed on.
    void run(RecordReader& reader, const RecordSink& firstMemberSink, const Heartbeat& heartbeat);
    // How many members, from the first, the pass served; at least 1.
    std::size_t servedMembers() const { return records_.members(); }
    // Hands on a served member's records (not the first's), in log order, and then fails if
    // its own pass would have failed.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    void accept(std::size_t member, std::string_view written, const RecordSink& firstMemberSink);
    void leaveOutDroppedMembers();
    bool metFailure(std::size_t member) const;

    RecordMatcher matcher_;
    GroupRecords records_;
    bool uniqueOnly_;
    std::vector<bool> found_; // unique mode: the member has its record
    std::size_t searching_;   // unique mode: served members still without their record
    std::size_t served_;      // members the matcher still looks for
    std::exception_ptr logFailure_;
};
