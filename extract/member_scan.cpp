#include "extract/member_scan.h"

#include "extract/match_rules.h"
#include "extract/search_kernels.h"
#include "files/line_ends.h"

namespace {

// The line of a run of whole lines that holds the byte at index `at`.
std::string_view lineAround(std::string_view lines, std::size_t at) {
    const char* begin = lines.data();
    const char* end = begin + lines.size();
    const char* lastEnd = findLastLineEnd(begin, begin + at);
    const char* lineBegin = lastEnd != nullptr ? lastEnd + 1 : begin;
    const char* lineEnd = findLineEnd(begin + at, end);
    return {lineBegin, static_cast<std::size_t>(lineEnd - lineBegin)};
}

// Where the member next occurs in lines from index `from`, or npos.
std::size_t findMember(std::string_view lines, std::size_t from, std::string_view member) {
    const char* hit =
        SearchKernels::findText(lines.data() + from, lines.data() + lines.size(), member);
    return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(hit - lines.data());
}

} // namespace

// A member never holds a line end, so each occurrence lies inside one line, and the first
// occurrence after a line's start is the one the match rules look at: the search always starts
// at a line boundary, so the rules are given that occurrence without searching the line again. Only
// the lines around occurrences are cut out; the rest of the log is passed over a buffer at a time.
void findMemberRecords(LineFile& log, std::string_view member, std::string_view modeFilter,
                       bool uniqueOnly, const RecordSink& onRecord, const Heartbeat& heartbeat) {
    std::size_t mark = log.byteOrderMarkAhead();
    while (!log.atEnd()) {
        heartbeat();
        const std::string_view lines = log.readWholeLines();
        const std::string_view text = lines.substr(mark);
        mark = 0;
        if (member.empty()) {
            continue;
        }
        std::size_t from = 0;
        while ((from = findMember(text, from, member)) != std::string_view::npos) {
            const std::string_view line = lineAround(text, from);
            const std::size_t at = text.data() + from - line.data();
            if (MatchRules::acceptsOccurrence(line, at, member.size(), modeFilter)) {
                onRecord(withByteOrderMark(lines, text, line));
                if (uniqueOnly) {
                    return;
                }
            }
            from = line.data() + line.size() - text.data();
        }
    }
}

std::string_view withByteOrderMark(std::string_view lines, std::string_view text,
                                   std::string_view line) {
    if (line.data() != text.data()) {
        return line;
    }
    return {lines.data(), static_cast<std::size_t>(line.data() + line.size() - lines.data())};
}
