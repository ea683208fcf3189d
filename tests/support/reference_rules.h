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

// A file's text: its bytes, or for a file that starts with the UTF-16 mark (FF FE: the low byte
// first; FE FF: the high byte first) its characters in UTF-8, a lone surrogate or an odd last
// byte as U+FFFD.
inline std::string textOfFile(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) {
        return std::string(bytes);
    }
    std::vector<char32_t> units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto low = static_cast<unsigned char>(bytes[little ? at : at + 1]);
        const auto high = static_cast<unsigned char>(bytes[little ? at + 1 : at]);
        units.push_back(char32_t{high} * 256 + low);
    }
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            characters.push_back(0x10000 + (unit - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            characters.push_back(high || low ? 0xFFFD : unit);
        }
    }
    if (bytes.size() % 2 != 0) {
        characters.push_back(0xFFFD);
    }
    std::string text;
    for (const char32_t c : characters) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += {static_cast<char>(0xC0 + c / 64), static_cast<char>(0x80 + c % 64)};
        } else if (c < 0x10000) {
            text += {static_cast<char>(0xE0 + c / 4096), static_cast<char>(0x80 + c / 64 % 64),
                     static_cast<char>(0x80 + c % 64)};
        } else {
            text += {static_cast<char>(0xF0 + c / 262144), static_cast<char>(0x80 + c / 4096 % 64),
                     static_cast<char>(0x80 + c / 64 % 64), static_cast<char>(0x80 + c % 64)};
        }
    }
    return text;
}

// Whether a file is no text: a zero byte in its first line (within its first 4096 bytes, the
// end-of-data mark no end there), and no UTF-16 mark.
inline bool isBinary(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return false;
    }
    const std::string_view start = bytes.substr(0, 4096);
    return start.substr(0, start.find_first_of("\r\n")).find('\0') != std::string_view::npos;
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

// A run over a list of one callsign a line, both files' bytes as they are on the disk. A list or
// log that is no text fails before anything is written.
inline Run extract(std::string_view logBytes, std::string_view listBytes, std::string_view mode,
                   bool uniqueOnly) {
    if (isBinary(logBytes) || isBinary(listBytes)) {
        return {"", true, 0};
    }
    const std::string log = textOfFile(logBytes);
    const std::string list = textOfFile(listBytes);
    const Lines listLines = cutLines(std::string_view(list).substr(markLength(list)));
    std::vector<std::vector<std::string>> members;
    for (const std::string& listLine : listLines.lines) {
        members.push_back({memberOf(listLine)});
    }
    Run run = extractMembers(log, members, mode, uniqueOnly);
    run.failed = run.failed || listLines.tooLong;
    return run;
}

} // namespace Reference
