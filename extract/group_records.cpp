#include "extract/group_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using LineLength = std::uint32_t;

// Kept lines are handed on in blocks of this many, about a millisecond of writing.
constexpr std::size_t linesPerBlock = 1024;

} // namespace

GroupRecords::GroupRecords(std::size_t members, std::size_t byteBound)
    : lines_(members), bytes_(members * (sizeof(std::string) + std::string().capacity())),
      bound_(byteBound), members_(members) {}

void GroupRecords::add(std::size_t member, std::string_view line) {
    if (member >= members_) {
        return;
    }
    std::string& kept = lines_[member];
    const std::size_t needed = kept.size() + sizeof(LineLength) + line.size();
    if (needed > kept.capacity()) {
        // Grown here, by doubling, so that the bound sees every byte before it is taken.
        const std::size_t grown = std::max(needed, 2 * kept.capacity());
        giveUpMembersFor(grown - kept.capacity());
        if (member >= members_) {
            return;
        }
        bytes_ -= kept.capacity();
        kept.reserve(grown);
        bytes_ += kept.capacity();
    }
    const auto length = static_cast<LineLength>(line.size());
    kept.append(reinterpret_cast<const char*>(&length), sizeof length);
    kept.append(line);
}

void GroupRecords::giveUpMembersFor(std::size_t extraBytes) {
    while (members_ > 1 && bytes_ + extraBytes > bound_) {
        std::string& dropped = lines_[--members_];
        bytes_ -= dropped.capacity();
        std::string().swap(dropped);
        bytes_ += dropped.capacity();
    }
}

void GroupRecords::replay(std::size_t member, const RecordSink& onRecord,
                          const Heartbeat& heartbeat) const {
    const std::string& kept = lines_[member];
    for (std::size_t at = 0, handedOn = 0; at < kept.size(); ++handedOn) {
        if (handedOn > 0 && handedOn % linesPerBlock == 0) {
            heartbeat();
        }
        LineLength length = 0;
        std::memcpy(&length, kept.data() + at, sizeof length);
        at += sizeof length;
        onRecord(std::string_view(kept).substr(at, length));
        at += length;
    }
}
