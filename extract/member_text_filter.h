#pragma once

#include "extract/search_kernels.h"
#include "logs/record_reader.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The records that may hold a member: those whose bytes hold the start of a member's text (up
// to four bytes) somewhere, letters in either case, as the record match compares calls without
// regard to case. A record for which it answers false names no member in any of its calls; one
// for which it answers true is read in full, and the match decides.
class MemberTextFilter final : public RecordCandidates {
  public:
    // Whether the filter of the texts passes over records at all: past some 32,768 spellings
    // of their starts its table is too full to, and most records hold one of them anyway.
    static bool selectiveFor(const std::vector<std::string_view>& texts);

    // Empty texts are no member's: a record need not hold them.
    explicit MemberTextFilter(const std::vector<std::string_view>& texts);

    bool mayHoldMember(std::string_view bytes) const override {
        const char* const end = bytes.data() + bytes.size();
        return starts_.next(bytes.data(), end) != end;
    }

  private:
    SearchKernels::StartFilter starts_;
};
