#include "extract/record_scan.h"

#include "files/line_file_error.h"

namespace {

// Records read between two heartbeats: about a block of the log.
constexpr std::size_t recordsPerHeartbeat = 256;

} // namespace

RecordScan::RecordScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
                       bool uniqueOnly, std::size_t recordBytes)
    : matcher_(members, modeFilter), records_(members.size(), recordBytes), uniqueOnly_(uniqueOnly),
      found_(members.size(), false), searching_(members.size()), served_(members.size()) {}

void RecordScan::run(RecordReader& reader, const RecordSink& firstMemberSink,
                     const Heartbeat& heartbeat) {
    std::string_view written;
    bool writtenTaken = false;
    const AcceptedRecord onAccepted = [&](std::size_t member) {
        if (!writtenTaken) {
            written = reader.written();
            writtenTaken = true;
        }
        accept(member, written, firstMemberSink);
    };
    for (std::size_t read = 0; !uniqueOnly_ || searching_ > 0; ++read) {
        if (read % recordsPerHeartbeat == 0) {
            heartbeat();
        }
        const LogRecord* record = nullptr;
        try {
            record = reader.next();
        } catch (const LineFileError&) {
            logFailure_ = std::current_exception();
            break;
        }
        if (record == nullptr) {
            break;
        }
        writtenTaken = false;
        matcher_.match(*record, onAccepted);
    }
    if (metFailure(0)) {
        std::rethrow_exception(logFailure_);
    }
}

void RecordScan::accept(std::size_t member, std::string_view written,
                        const RecordSink& firstMemberSink) {
    if (member == 0) {
        firstMemberSink(written);
    } else {
        records_.add(member, written);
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

// The members that the kept records gave up are left for the next group.
void RecordScan::leaveOutDroppedMembers() {
    while (served_ > records_.members()) {
        --served_;
        matcher_.retire(served_);
        if (uniqueOnly_ && !found_[served_]) {
            --searching_;
        }
    }
}

void RecordScan::replay(std::size_t member, const RecordSink& onRecord,
                        const Heartbeat& heartbeat) {
    records_.replay(member, onRecord, heartbeat);
    if (metFailure(member)) {
        std::rethrow_exception(logFailure_);
    }
}

// A member's own pass meets the failure unless it stopped at its record before.
bool RecordScan::metFailure(std::size_t member) const {
    return logFailure_ && !(uniqueOnly_ && found_[member]);
}
