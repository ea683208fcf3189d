#include "extract/group_scan.h"

#include "files/line_file_error.h"

GroupScan::GroupScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
                     bool uniqueOnly, std::size_t recordBytes)
    : matcher_(members, modeFilter),
      group_(matcher_.members(), uniqueOnly, recordBytes,
             [this](std::size_t member) { matcher_.retire(member); }) {}

// Reads as every member's own pass does, whole lines at a time, so that a failure comes at the
// same read; in unique mode it stops once every member has its line.
void GroupScan::run(LineFile& log, const RecordSink& firstMemberSink, const Heartbeat& heartbeat) {
    std::string_view lines;
    std::string_view text; // lines without the byte-order mark before the log's first line
    const AcceptedLine onAccepted = [&](std::size_t member, std::string_view line) {
        group_.accept(member, recordBytes(lines, text, line), firstMemberSink);
    };
    std::size_t mark = 0;
    try {
        mark = log.byteOrderMarkAhead();
    } catch (const LineFileError&) {
        group_.keepFailure();
        group_.finishPass();
        return;
    }
    while (group_.searching()) {
        heartbeat();
        try {
            if (log.atEnd()) {
                break;
            }
            lines = log.readWholeLines();
        } catch (const LineFileError&) {
            group_.keepFailure();
            break;
        }
        text = lines.substr(mark);
        mark = 0;
        matcher_.scan(text, onAccepted);
    }
    group_.finishPass();
}

void GroupScan::replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat) {
    group_.replay(member, onRecord, heartbeat);
}
