#include "extract/member_scan.h"

#include "extract/match_rules.h"
#include "extract/search_kernels.h"
#include "files/line_ends.h"

#include <algorithm>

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

// The lines of text that the call's first occurrences in them make records, in order; in unique
// mode only the first. A call never holds a line end, so each occurrence lies inside one line,
// and the first occurrence after a line's start is the one the match rules look at: the search
// always starts at a line boundary, so the rules are given that occurrence without searching the
// line again. Only the lines around occurrences are cut out.
void addRecordsOf(std::string_view text, std::string_view call, std::string_view modeFilter,
                  bool uniqueOnly, std::vector<std::string_view>& records) {
    std::size_t from = 0;
    while ((from = findMember(text, from, call)) != std::string_view::npos) {
        const std::string_view line = lineAround(text, from);
        const std::size_t at = text.data() + from - line.data();
        if (MatchRules::acceptsOccurrence(line, at, call.size(), modeFilter)) {
            records.push_back(line);
            if (uniqueOnly) {
                return;
            }
        }
        from = line.data() + line.size() - text.data();
    }
}

} // namespace

// The log is passed over a buffer at a time; each call's records in it are gathered, and with
// several calls put in log order, a line that two calls find taken once.
void findMemberRecords(LineFile& log, const std::vector<std::string_view>& calls,
                       std::string_view modeFilter, bool uniqueOnly, const RecordSink& onRecord,
                       const Heartbeat& heartbeat) {
    std::size_t mark = log.byteOrderMarkAhead();
    std::vector<std::string_view> records;
    const auto inLogOrder = [](std::string_view a, std::string_view b) {
        return a.data() < b.data();
    };
    const auto sameLine = [](std::string_view a, std::string_view b) {
        return a.data() == b.data();
    };
    while (!log.atEnd()) {
        heartbeat();
        const std::string_view lines = log.readWholeLines();
        const std::string_view text = lines.substr(mark);
        mark = 0;
        records.clear();
        for (const std::string_view call : calls) {
            if (!call.empty()) {
                addRecordsOf(text, call, modeFilter, uniqueOnly, records);
            }
        }
        if (calls.size() > 1) {
            std::sort(records.begin(), records.end(), inLogOrder);
            records.erase(std::unique(records.begin(), records.end(), sameLine), records.end());
        }
        for (const std::string_view line : records) {
            onRecord(withByteOrderMark(lines, text, line));
            if (uniqueOnly) {
                return;
            }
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
