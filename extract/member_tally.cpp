#include "extract/member_tally.h"

#include "logs/record_text.h"

#include <algorithm>

GroupTally::GroupTally(JobKind kind, std::span<const Member> members, bool withDates)
    : kind_(kind), members_(members), withDates_(withDates), tallies_(members.size()),
      slots_(kind == JobKind::perBandMode ? members.size() : 0) {}

bool GroupTally::take(std::size_t member, const RecordFacts* told) {
    MemberTally& tally = tallies_[member];
    if (told == nullptr) {
        ++tally.records;
        return kind_ != JobKind::summary;
    }
    const RecordFacts& facts = *told;
    if (withDates_ && !members_[member].dates.holds(facts.day)) {
        ++tally.outsideDates;
        return false;
    }
    const bool perBand = kind_ == JobKind::perBand || kind_ == JobKind::perBandMode;
    if ((perBand && facts.band == noBand) ||
        (kind_ == JobKind::perBandMode && facts.mode.empty())) {
        ++tally.untold;
        return false;
    }
    const bool written = fillsSlot(member, facts);
    ++tally.records;
    if (facts.day != noDay && (tally.firstDay == noDay || facts.day < tally.firstDay)) {
        tally.firstDay = facts.day;
    }
    if (facts.band != noBand) {
        tally.bands |= std::uint64_t{1} << facts.band;
    }
    if (!facts.mode.empty()) {
        std::string mode = modeText(facts.mode);
        const auto at = std::lower_bound(tally.modes.begin(), tally.modes.end(), mode);
        if (at == tally.modes.end() || *at != mode) {
            tally.modes.insert(at, std::move(mode));
        }
    }
    return written;
}

// Whether the record is written: the first of its slot per band, every one for F1 and F2. A
// record whose band or mode cannot be told never gets here for F3 and F4.
bool GroupTally::fillsSlot(std::size_t member, const RecordFacts& facts) {
    switch (kind_) {
    case JobKind::perBand:
        return (tallies_[member].bands >> facts.band & 1) == 0;
    case JobKind::perBandMode: {
        auto& filled = slots_[member];
        const bool taken = std::any_of(filled.begin(), filled.end(), [&](const auto& slot) {
            return slot.first == facts.band && equalIgnoringCase(slot.second, facts.mode);
        });
        if (!taken) {
            filled.emplace_back(facts.band, std::string(facts.mode));
        }
        return !taken;
    }
    case JobKind::summary:
        return false;
    case JobKind::unique:
    case JobKind::allRecords:
        break;
    }
    return true;
}
