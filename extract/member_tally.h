#pragma once

#include "extract/extraction_job.h"
#include "logs/member.h"
#include "logs/record_facts.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// What a job has of one member once the log was read for it: what the table shows of it and
// the records that the final screen counts as left out.
struct MemberTally {
    std::uint64_t records = 0;      // records that count for it, written or not
    Day firstDay = noDay;           // the earliest day among them
    std::uint64_t bands = 0;        // one bit per Band among them
    std::vector<std::string> modes; // their modes in upper case, sorted, each once
    std::uint64_t untold = 0;       // left out: the band (or, per band and mode, the mode)
                                    // cannot be told
    std::uint64_t outsideDates = 0; // left out: made outside the member's dates
};

// The records that the members of a group accept, taken in log order as a scan finds them:
// which of them count for the member, and which are written. Every record that counts is
// written for F1 and F2 (the scan stops at F1's first), the first on each band for F3 and on
// each band in each mode for F4, none for the table of F5.
class GroupTally {
  public:
    // The members must outlive it. withDates: a record counts only within its member's dates.
    GroupTally(JobKind kind, std::span<const Member> members, bool withDates);

    // A record that the member accepts, with what it tells, or a line of a log read as lines
    // (facts null: no band, mode or day can be told): whether it is written.
    bool take(std::size_t member, const RecordFacts* facts);

    const MemberTally& of(std::size_t member) const { return tallies_[member]; }

  private:
    bool fillsSlot(std::size_t member, const RecordFacts& facts);

    JobKind kind_;
    std::span<const Member> members_;
    bool withDates_;
    std::vector<MemberTally> tallies_;
    // Per band and mode: the band and mode slots that each member has filled.
    std::vector<std::vector<std::pair<Band, std::string>>> slots_;
};
