#include "extract/list_ahead.h"

#include "files/line_file_error.h"

#include <algorithm>
#include <string>

std::string_view memberOf(std::string_view listLine) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = listLine.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return listLine.substr(first, listLine.find_last_not_of(blanks) - first + 1);
}

void ListAhead::fill(std::size_t members, std::size_t bytes) {
    try {
        while (!ended_ && !failure_ && members_.size() < members && bytes_ < bytes) {
            if (list_.atEnd()) {
                ended_ = true;
            } else {
                const std::string line = list_.readLine();
                Member& member = members_.emplace_back();
                member.calls.emplace_back(memberOf(line));
                bytes_ += member.bytes();
            }
        }
    } catch (const LineFileError&) {
        failure_ = std::current_exception();
    }
}

std::span<const Member> ListAhead::front(std::size_t count) const {
    return std::span<const Member>(members_).first(std::min(count, members_.size()));
}

void ListAhead::drop(std::size_t count) {
    const auto end = members_.begin() + static_cast<std::ptrdiff_t>(count);
    for (auto member = members_.begin(); member != end; ++member) {
        bytes_ -= member->bytes();
    }
    members_.erase(members_.begin(), end);
}

void ListAhead::finish() const {
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}
