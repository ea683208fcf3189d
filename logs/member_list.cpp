#include "logs/member_list.h"

#include "files/line_file_error.h"
#include "logs/record_text.h"

#include <string>
#include <vector>

namespace {

// The list's first lines, up to the sample that its layout is told from. A failure ends the
// sample: reading the list meets it again where the member loop gets to it.
std::vector<std::string> firstLines(LineFile& list) {
    std::vector<std::string> lines;
    std::size_t rows = 0;
    try {
        while (rows < sampleLines && !list.atEnd()) {
            lines.push_back(list.readLine());
            rows += isEmptyOrComment(lines.back()) ? 0 : 1;
        }
    } catch (const LineFileError&) {
    }
    return lines;
}

} // namespace

std::string_view memberOf(std::string_view listLine) {
    return trimBlanks(listLine);
}

MemberList::MemberList(LineFile& list, bool asCalls) : list_(list) {
    list_.skipByteOrderMark();
    if (!asCalls) {
        layout_ = tellListLayout(firstLines(list_));
        list_.rewind();
        list_.skipByteOrderMark();
    }
    if (layout_.roster()) {
        if (layout_.call == ListLayout::none) {
            list_.failOnContent(FileProblem::noCallColumn);
        }
        roster_.emplace(list_, layout_);
    }
}

bool MemberList::atEnd() {
    return roster_ ? next_ >= roster_->members() : list_.atEnd();
}

Member MemberList::next() {
    if (roster_) {
        if (next_ >= roster_->members()) {
            throw LineFileError("no member left");
        }
        return roster_->member(next_++);
    }
    const std::string line = list_.readLine();
    Member member;
    member.calls.emplace_back(memberOf(line));
    return member;
}
