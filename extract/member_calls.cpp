#include "extract/member_calls.h"

#include <algorithm>

GroupCalls::GroupCalls(std::span<const Member> members) {
    firstText_.reserve(members.size() + 1);
    for (std::size_t member = 0; member < members.size(); ++member) {
        firstText_.push_back(texts_.size());
        for (const std::string& call : members[member].calls) {
            texts_.emplace_back(call);
            memberOf_.push_back(static_cast<std::uint32_t>(member));
        }
    }
    firstText_.push_back(texts_.size());
}

std::size_t GroupCalls::membersWithin(std::size_t texts) const {
    const auto after = std::upper_bound(firstText_.begin() + 1, firstText_.end(), texts);
    return static_cast<std::size_t>(after - firstText_.begin()) - 1;
}
