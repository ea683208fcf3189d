#pragma once

#include "extract/group_matcher.h"
#include "extract/group_records.h"
#include "extract/member_tally.h"
#include "files/line_file_error.h"
#include "logs/record_sink.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One pass over the log for a group of consecutive members of the list, standing in for each
// member's own pass, whatever reads the log. The first member's lines go to its sink as they
// are found, exactly as in its own pass; the others' are kept (GroupRecords) and handed on by
// replay; the group's tally tells which of a member's lines count and are written; in unique
// mode each member stops at its first line; and a failure of the log is kept and raised for
// every member whose own pass would have met it.
//
// The pass reads the log through a source, which reads it a step at a time and matches the
// group's members on what it read (LineSource, RecordSource). A source has
//   std::size_t members() const        how many members, from the first, it looks for;
//   void retire(std::size_t member)    it looks for the member no more;
//   bool next(const AcceptedLine&)     reads a step and reports each line that a member
//                                      accepts, false at the end of the log; fails where
//                                      reading the log fails, with LineFileError;
//   const RecordFacts* facts()         what the record of the line last reported tells; none
//                                      for a log read as lines;
//   stepsPerHeartbeat                  steps read between two heartbeats.
class GroupScan {
  public:
    // keptLineBytes bounds the kept lines in memory (more go to a scratch file, made beside
    // scratchBeside, the output's path, when it cannot be made elsewhere); members whose lines
    // fit nowhere are left out of the group (servedMembers).
    GroupScan(std::size_t members, bool uniqueOnly, std::size_t keptLineBytes,
              std::string scratchBeside);

    // Reads the log through the source from where it stands, calling heartbeat between steps,
    // each accepted line taken by the tally. Fails where the first member's own pass would
    // fail, after its lines were handed on.
    template <class Source>
    void run(Source& source, GroupTally& tally, const RecordSink& firstMemberSink,
             const Heartbeat& heartbeat);
    // How many members, from the first, the pass served; at least 1.
    std::size_t servedMembers() const { return records_.members(); }
    // Why members were left out for want of a scratch file; none when none was.
    const std::optional<FileCause>& scratchFailure() const { return records_.scratchFailure(); }
    // Hands on a served member's lines (not the first's), in log order, and then fails if its
    // own pass would have failed. Calls heartbeat after each block of lines.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    bool searching() const { return !uniqueOnly_ || searching_ > 0; }
    // The last member that the pass looked for, now that the kept lines gave it up: it is left
    // for the next group.
    std::size_t leaveOut();
    // Unique mode: the member has its line.
    void markFound(std::size_t member);
    bool metFailure(std::size_t member) const;

    GroupRecords records_;
    bool uniqueOnly_;
    std::vector<bool> found_; // unique mode: the member has its line
    std::size_t searching_;   // unique mode: served members still without their line
    std::size_t served_;      // members the pass still looks for
    std::exception_ptr logFailure_;
};

template <class Source>
void GroupScan::run(Source& source, GroupTally& tally, const RecordSink& firstMemberSink,
                    const Heartbeat& heartbeat) {
    const AcceptedLine onAccepted = [&](std::size_t member, std::string_view line) {
        if (!tally.take(member, source.facts())) {
            return;
        }
        if (member == 0) {
            firstMemberSink(line);
        } else {
            records_.add(member, line);
            while (served_ > records_.members()) {
                source.retire(leaveOut());
            }
            if (member >= served_) {
                return;
            }
        }
        if (uniqueOnly_) {
            markFound(member);
            source.retire(member);
        }
    };
    for (std::size_t step = 0; searching(); ++step) {
        if (step % Source::stepsPerHeartbeat == 0) {
            heartbeat();
        }
        try {
            if (!source.next(onAccepted)) {
                break;
            }
        } catch (const LineFileError&) {
            logFailure_ = std::current_exception();
            break;
        }
    }
    if (metFailure(0)) {
        std::rethrow_exception(logFailure_);
    }
}
