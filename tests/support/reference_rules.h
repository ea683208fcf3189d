#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Plain, slow forms of the line rules, the match rules and the run, written from their
// description rather than from the program's code. Fuzz targets and fault tests hold the
// program to them.
namespace Reference {

inline constexpr std::size_t maxLineLength = 32750;

// The lines of a file: a carriage return, a line feed, or the pair of them ends a line; byte 26
// ends the data; bytes after the last line end form a last line.
struct Lines {
    std::vector<std::string> lines;
    bool tooLong = false; // the line after the last one given is over the limit: reading it fails
};

inline Lines cutLines(std::string_view bytes) {
    const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
    Lines result;
    for (std::size_t start = 0; start < end;) {
        const std::size_t stop = std::min(bytes.find_first_of("\r\n", start), end);
        if (stop - start > maxLineLength) {
            result.tooLong = true;
            break;
        }
        result.lines.emplace_back(bytes.substr(start, stop - start));
        start = stop + 1;
        if (stop < end && bytes[stop] == '\r' && start < end && bytes[start] == '\n') {
            ++start;
        }
    }
    return result;
}

// The length of the UTF-8 byte-order mark that a file's bytes begin with: 3 or 0. It is no part
// of the first line's text: a list is read after it, and a log's first line is matched without
// it but copied with it.
inline std::size_t markLength(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

// The text of log line `index` for the match rules.
inline std::string_view textOf(const Lines& log, std::size_t index, std::size_t mark) {
    return std::string_view(log.lines[index]).substr(index == 0 ? mark : 0);
}

// The leftmost position of text in line, tried position by position; npos when none.
inline std::size_t leftmost(std::string_view line, std::string_view text) {
    for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
        if (line.substr(at, text.size()) == text) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The match rules. The empty member accepts no line (the program's choice).
inline bool accepts(std::string_view line, std::string_view member, std::string_view mode) {
    if (member.empty()) {
        return false;
    }
    const std::size_t at = leftmost(line, member);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::size_t after = at + member.size();
    if (after < line.size() && line[after] >= 'A' && line[after] <= 'Z') {
        return false;
    }
    if (at >= 4) {
        const std::string_view before = line.substr(at - 4, 4);
        if (before == "via " || before == "VIA ") {
            return false;
        }
    }
    return mode.empty() || leftmost(line, mode) != std::string_view::npos;
}

// A list line without the spaces and tabs at both ends.
inline std::string memberOf(const std::string& listLine) {
    const std::size_t first = listLine.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return listLine.substr(first, listLine.find_last_not_of(" \t") - first + 1);
}

// A whole run over the contents of a log and a list: the output file's bytes and whether the
// run failed (a line over the limit), with the output as it stands at the failure.
struct Run {
    std::string output;
    bool failed = false;
    int listLinesRead = 0;
};

// A run over members given by their calls: a log line is a member's record when one of its
// calls accepts it, and it is written once however many do.
inline Run extractMembers(std::string_view log,
                          const std::vector<std::vector<std::string>>& members,
                          std::string_view mode, bool uniqueOnly) {
    const Lines logLines = cutLines(log);
    Run run;
    for (const std::vector<std::string>& calls : members) {
        ++run.listLinesRead;
        bool stopped = false;
        for (std::size_t i = 0; i < logLines.lines.size() && !stopped; ++i) {
            const std::string_view text = textOf(logLines, i, markLength(log));
            if (std::any_of(calls.begin(), calls.end(),
                            [&](const std::string& call) { return accepts(text, call, mode); })) {
                run.output += logLines.lines[i] + "\r\n";
                stopped = uniqueOnly;
            }
        }
        if (!stopped && logLines.tooLong) {
            run.failed = true;
            return run;
        }
    }
    return run;
}

// A run over a list of one callsign a line.
inline Run extract(std::string_view log, std::string_view list, std::string_view mode,
                   bool uniqueOnly) {
    const Lines listLines = cutLines(list.substr(markLength(list)));
    std::vector<std::vector<std::string>> members;
    for (const std::string& listLine : listLines.lines) {
        members.push_back({memberOf(listLine)});
    }
    Run run = extractMembers(log, members, mode, uniqueOnly);
    run.failed = run.failed || listLines.tooLong;
    return run;
}

} // namespace Reference
