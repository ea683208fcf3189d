#include "extract/line_source.h"

#include "extract/member_scan.h"

bool LineSource::next(const AcceptedLine& onAccepted) {
    if (!started_) {
        mark_ = log_.byteOrderMarkAhead();
        started_ = true;
    }
    if (log_.atEnd()) {
        return false;
    }
    lines_ = log_.readWholeLines();
    text_ = lines_.substr(mark_);
    mark_ = 0;
    matcher_.scan(text_, [this, &onAccepted](std::size_t member, std::string_view line) {
        onAccepted(member, withByteOrderMark(lines_, text_, line));
    });
    return true;
}
