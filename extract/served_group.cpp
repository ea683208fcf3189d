/*
 * Splits the finds of one pass among its members: member 0's lines go straight out, the others'
 * wait in records_. After each add, served_ is brought level with records_.members() from the last
 * member down, so the members still served are the first ones of the list.
 */
#include "extract/served_group.h"

ServedGroup::ServedGroup(std::size_t members, bool uniqueOnly, std::size_t recordBytes,
                         std::function<void(std::size_t member)> retire)
    : records_(members, recordBytes), uniqueOnly_(uniqueOnly), retire_(std::move(retire)),
      found_(members, false), searching_(members), served_(members) {}

void ServedGroup::accept(std::size_t member, std::string_view line,
                         const RecordSink& firstMemberSink) {
    if (member == 0) {
        firstMemberSink(line);
    } else {
        records_.add(member, line);
        leaveOutDroppedMembers();
        // The add may have dropped this very member, which is then already off the count. With
        // three members in unique mode and none found, dropping member 2 takes searching_ from 3
        // to 2; going on would make it 1 while members 0 and 1 both still search.
        if (member >= served_) {
            return;
        }
    }
    if (uniqueOnly_) {
        found_[member] = true;
        --searching_;
        retire_(member);
    }
}

// The members that the records gave up are left for the next group.
void ServedGroup::leaveOutDroppedMembers() {
    while (served_ > records_.members()) {
        --served_;
        retire_(served_);
        // A member with its line left the count in accept, so it must not be subtracted again.
        if (uniqueOnly_ && !found_[served_]) {
            --searching_;
        }
    }
}

void ServedGroup::finishPass() const {
    if (metFailure(0)) {
        std::rethrow_exception(logFailure_);
    }
}

void ServedGroup::replay(std::size_t member, const RecordSink& onRecord,
                         const Heartbeat& heartbeat) {
    records_.replay(member, onRecord, heartbeat);
    if (metFailure(member)) {
        std::rethrow_exception(logFailure_);
    }
}

// A member's own pass meets the failure unless it stopped at its line before.
bool ServedGroup::metFailure(std::size_t member) const {
    return logFailure_ && !(uniqueOnly_ && found_[member]);
}
