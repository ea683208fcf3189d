#include "extract/list_ahead.h"

#include "files/line_file_error.h"

#include <algorithm>

void ListAhead::fill(std::size_t members, std::size_t bytes) {
    try {
        while (!ended_ && !failure_ && members_.size() < members && bytes_ < bytes) {
            if (list_.atEnd()) {
                ended_ = true;
            } else {
                members_.push_back(list_.next());
                bytes_ += members_.back().bytes();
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
