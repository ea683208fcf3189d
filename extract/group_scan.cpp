#include "extract/group_scan.h"

#include "files/line_file_error.h"

GroupScan::GroupScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
                     bool uniqueOnly, std::size_t recordBytes)
    : matcher_(members, modeFilter), records_(matcher_.members(), recordBytes),
      uniqueOnly_(uniqueOnly), found_(matcher_.members(), false), searching_(matcher_.members()),
      served_(matcher_.members()) {}

// Reads as every member's own pass does, whole lines at a time, so that a failure comes at the
// same read; in unique mode it stops once every member has its line.
void GroupScan::run(LineFile& log, const RecordSink& firstMemberSink, const Heartbeat& heartbeat) {
    std::string_view lines;
    std::string_view text; // lines without the byte-order mark before the log's first line
    const AcceptedLine onAccepted = [&](std::size_t member, std::string_view line) {
        accept(member, recordBytes(lines, text, line), firstMemberSink);
    };
    std::size_t mark = 0;
    try {
        mark = log.byteOrderMarkAhead();
    } catch (const LineFileError&) {
        logFailure_ = std::current_exception();
    }
    while (!logFailure_ && (!uniqueOnly_ || searching_ > 0)) {
        heartbeat();
        try {
            if (log.atEnd()) {
                break;
            }
            lines = log.readWholeLines();
        } catch (const LineFileError&) {
            logFailure_ = std::current_exception();
            break;
        }
        text = lines.substr(mark);
        mark = 0;
        matcher_.scan(text, onAccepted);
    }
    if (metFailure(0)) {
        std::rethrow_exception(logFailure_);
    }
}

void GroupScan::accept(std::size_t member, std::string_view line,
                       const RecordSink& firstMemberSink) {
    if (member == 0) {
        firstMemberSink(line);
    } else {
        records_.add(member, line);
        leaveOutDroppedMembers();
        if (member >= served_) {
            return;
        }
    }
    if (uniqueOnly_) {
        found_[member] = true;
        --searching_;
        matcher_.retire(member);
    }
}

// The members that the records gave up are left for the next group.
void GroupScan::leaveOutDroppedMembers() {
    while (served_ > records_.members()) {
        --served_;
        matcher_.retire(served_);
        if (uniqueOnly_ && !found_[served_]) {
            --searching_;
        }
    }
}

void GroupScan::replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat) {
    records_.replay(member, onRecord, heartbeat);
    if (metFailure(member)) {
        std::rethrow_exception(logFailure_);
    }
}

// A member's own pass meets the failure unless it stopped at its line before.
bool GroupScan::metFailure(std::size_t member) const {
    return logFailure_ && !(uniqueOnly_ && found_[member]);
}
