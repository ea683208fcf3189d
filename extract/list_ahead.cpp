#include "extract/list_ahead.h"

#include "files/line_file_error.h"

#include <algorithm>

std::string_view memberOf(std::string_view listLine) {
    const std::size_t first = listLine.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return listLine.substr(first, listLine.find_last_not_of(' ') - first + 1);
}

void ListAhead::fill(std::size_t members, std::size_t bytes) {
    try {
        while (!ended_ && !failure_ && members_.size() < members && bytes_ < bytes) {
            if (list_.atEnd()) {
                ended_ = true;
            } else {
                members_.emplace_back(memberOf(list_.readLine()));
                bytes_ += members_.back().size();
            }
        }
    } catch (const LineFileError&) {
        failure_ = std::current_exception();
    }
}

std::vector<std::string_view> ListAhead::front(std::size_t count) const {
    count = std::min(count, members_.size());
    return {members_.begin(), members_.begin() + static_cast<std::ptrdiff_t>(count)};
}

void ListAhead::drop(std::size_t count) {
    for (; count > 0; --count) {
        bytes_ -= members_.front().size();
        members_.pop_front();
    }
}

void ListAhead::finish() const {
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}
