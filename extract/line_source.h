#pragma once

#include "extract/group_matcher.h"
#include "files/line_file.h"
#include "logs/record_facts.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The log read as lines for a GroupScan: whole lines a block at a time, as every member's own
// pass reads them, so that a failure comes at the same read, matched by a GroupMatcher.
class LineSource {
  public:
    static constexpr std::size_t stepsPerHeartbeat = 1;

    // The texts and the mode filter must outlive the source. The log reads from where it
    // stands.
    LineSource(LineFile& log, const std::vector<std::string_view>& members,
               std::string_view modeFilter)
        : log_(log), matcher_(members, modeFilter) {}

    std::size_t members() const { return matcher_.members(); }
    void retire(std::size_t member) { matcher_.retire(member); }
    // Reads the next block of whole lines; the log's first line is reported with its
    // byte-order mark.
    bool next(const AcceptedLine& onAccepted);
    // A line tells no band, mode or day.
    static const RecordFacts* facts() { return nullptr; }

  private:
    LineFile& log_;
    GroupMatcher matcher_;
    bool started_ = false;
    std::size_t mark_ = 0;   // the byte-order mark before the first line, until it is read
    std::string_view lines_; // the last block read
    std::string_view text_;  // lines_ without the byte-order mark
};
