#include "extract/mode_probe.h"

#include "extract/line_source.h"
#include "extract/member_calls.h"
#include "extract/record_source.h"
#include "files/line_file_error.h"

namespace {

// Reads until a member accepts a line or a record, or the log ends.
template <class Source> bool findsOne(Source&& source, const Heartbeat& heartbeat) {
    bool found = false;
    const AcceptedLine onAccepted = [&found](std::size_t, std::string_view) { found = true; };
    for (std::size_t step = 0;; ++step) {
        if (step % source.stepsPerHeartbeat == 0) {
            heartbeat();
        }
        if (!source.next(onAccepted) || found) {
            return found;
        }
    }
}

} // namespace

bool foundWithoutModeFilter(std::span<const Member> members, LineFile& log, RecordReader* records,
                            const Heartbeat& heartbeat) {
    const GroupCalls calls(members);
    try {
        if (records != nullptr) {
            return findsOne(RecordSource(*records, calls.texts(), "", heartbeat), heartbeat);
        }
        return findsOne(LineSource(log, calls.texts(), ""), heartbeat);
    } catch (const LineFileError&) {
        return false;
    }
}
