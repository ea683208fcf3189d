#pragma once

#include "extract/group_matcher.h"
#include "extract/member_text_filter.h"
#include "extract/record_matcher.h"
#include "logs/record_facts.h"
#include "logs/record_reader.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// A log's records for a GroupScan, one record a step, matched by a RecordMatcher; an accepted
// record is reported as the output has it.
class RecordSource {
  public:
    // Records read between two heartbeats: about a block of the log.
    static constexpr std::size_t stepsPerHeartbeat = 256;

    // The texts and the mode filter must outlive the source. The reader reads on from where it
    // stands, calling heartbeat while it passes over what is no record.
    // The reader passes over the records that hold none of the members' texts, as long as the
    // source lives, unless the members are too many for that to spare anything.
    RecordSource(RecordReader& reader, const std::vector<std::string_view>& members,
                 std::string_view modeFilter, Heartbeat heartbeat)
        : reader_(reader), matcher_(members, modeFilter), heartbeat_(std::move(heartbeat)) {
        if (MemberTextFilter::selectiveFor(members)) {
            reader_.passOverNonCandidates(&candidates_.emplace(members));
        }
    }
    ~RecordSource() { reader_.passOverNonCandidates(nullptr); }
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    std::size_t members() const { return matcher_.members(); }
    void retire(std::size_t member) { matcher_.retire(member); }
    // Reads the next record.
    bool next(const AcceptedLine& onAccepted);
    // What the record read tells: told at its first acceptance.
    const RecordFacts* facts();

  private:
    RecordReader& reader_;
    RecordMatcher matcher_;
    std::optional<MemberTextFilter> candidates_;
    Heartbeat heartbeat_;
    // The record read, as the output has it: taken from the reader at its first acceptance.
    std::string_view written_;
    bool writtenTaken_ = false;
    const LogRecord* record_ = nullptr;
    RecordFacts facts_;
    bool factsTold_ = false;
};
