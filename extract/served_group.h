#pragma once

#include "extract/group_records.h"
#include "extract/member_scan.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

// What one pass over the log does for the members of a group, whatever reads the log: the
// first member's lines go to its sink as they are found, the others' are kept (GroupRecords)
// and handed on by replay, in unique mode each member stops at its first line, and a failure
// of the log is kept and raised for every member whose own pass would have met it.
class ServedGroup {
  public:
    // retire: the pass looks for the member no more.
    ServedGroup(std::size_t members, bool uniqueOnly, std::size_t recordBytes,
                std::function<void(std::size_t member)> retire);

    // Whether the pass has members left to look for.
    bool searching() const { return !uniqueOnly_ || searching_ > 0; }
    // A line that the member accepts.
    void accept(std::size_t member, std::string_view line, const RecordSink& firstMemberSink);
    // Keeps the failure that is being handled, where the pass meets it.
    void keepFailure() { logFailure_ = std::current_exception(); }
    // At the end of the pass: raises the kept failure if the first member's own pass met it.
    void finishPass() const;

    // How many members, from the first, the pass served; at least 1.
    std::size_t servedMembers() const { return records_.members(); }
    // Hands on a served member's lines (not the first's), in log order, and then fails if its
    // own pass would have failed. Calls heartbeat after each block of lines.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    void leaveOutDroppedMembers();
    bool metFailure(std::size_t member) const;

    GroupRecords records_;
    bool uniqueOnly_;
    std::function<void(std::size_t)> retire_;
    std::vector<bool> found_; // unique mode: the member has its line
    std::size_t searching_;   // unique mode: served members still without their line
    std::size_t served_;      // members the pass still looks for
    std::exception_ptr logFailure_;
};
