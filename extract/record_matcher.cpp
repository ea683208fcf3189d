#include "extract/record_matcher.h"

#include "files/record_text.h"

#include <algorithm>

namespace {

std::string upperCased(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), upperCaseLetter);
    return upper;
}

} // namespace

RecordMatcher::RecordMatcher(const std::vector<std::string_view>& members,
                             std::string_view modeFilter)
    : retired_(members.size(), false), modeFilter_(trimBlanks(modeFilter)) {
    textOf_.reserve(members.size());
    for (std::uint32_t member = 0; member < members.size(); ++member) {
        Text* text = nullptr;
        if (!members[member].empty()) {
            text = &texts_[upperCased(members[member])];
            text->members.push_back(member);
            ++text->liveMembers;
        }
        textOf_.push_back(text);
    }
}

void RecordMatcher::retire(std::size_t member) {
    if (textOf_[member] != nullptr && !retired_[member]) {
        retired_[member] = true;
        --textOf_[member]->liveMembers;
    }
}

void RecordMatcher::match(const LogRecord& record, const AcceptedRecord& onAccepted) {
    ++records_;
    named_.clear();
    for (const std::string_view call : record.calls) {
        lookUp(call);
        if (call.find('/') == std::string_view::npos) {
            continue;
        }
        for (std::size_t from = 0; from <= call.size();) {
            const std::size_t slash = std::min(call.find('/', from), call.size());
            lookUp(call.substr(from, slash - from));
            from = slash + 1;
        }
    }
    if (named_.empty() || !passesModeFilter(record)) {
        return;
    }
    for (const Text* text : named_) {
        for (const std::uint32_t member : text->members) {
            if (!retired_[member]) {
                onAccepted(member);
            }
        }
    }
}

void RecordMatcher::lookUp(std::string_view text) {
    if (text.empty()) {
        return;
    }
    upper_.assign(text);
    std::transform(upper_.begin(), upper_.end(), upper_.begin(), upperCaseLetter);
    const auto found = texts_.find(std::string_view(upper_));
    if (found == texts_.end()) {
        return;
    }
    Text& named = found->second;
    if (named.liveMembers > 0 && named.lastRecord != records_) {
        named.lastRecord = records_;
        named_.push_back(&named);
    }
}

bool RecordMatcher::passesModeFilter(const LogRecord& record) const {
    return modeFilter_.empty() ||
           std::any_of(record.modes.begin(), record.modes.end(),
                       [&](std::string_view mode) { return equalIgnoringCase(mode, modeFilter_); });
}
