#include "extract/group_scan.h"

#include <utility>

GroupScan::GroupScan(std::size_t members, bool uniqueOnly, std::size_t keptLineBytes,
                     std::string scratchBeside)
    : records_(members, keptLineBytes, std::move(scratchBeside)), uniqueOnly_(uniqueOnly),
      found_(members, false), searching_(members), served_(members) {}

std::size_t GroupScan::leaveOut() {
    --served_;
    if (uniqueOnly_ && !found_[served_]) {
        --searching_;
    }
    return served_;
}

void GroupScan::markFound(std::size_t member) {
    found_[member] = true;
    --searching_;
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
