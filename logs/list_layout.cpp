#include "logs/list_layout.h"

#include "logs/record_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace {

constexpr std::array<char, 4> delimiters = {',', ';', '|', '\t'};

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return lower;
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool namesCall(std::string_view name) {
    constexpr std::array<std::string_view, 4> names = {"call", "callsign", "call sign",
                                                       "rufzeichen"};
    return isOneOf(name, names);
}

bool namesOtherCalls(std::string_view name) {
    return name == "ccnr" || (name.find("call") != std::string_view::npos && !namesCall(name));
}

bool namesNumber(std::string_view name) {
    constexpr std::array<std::string_view, 6> names = {"nr",     "no",        "number",
                                                       "member", "member_id", "id"};
    return isOneOf(name, names) || name.ends_with("nr");
}

bool namesStart(std::string_view name) {
    constexpr std::array<std::string_view, 6> names = {"valid_from", "from",     "since",
                                                       "join",       "joindate", "mbrdate"};
    return isOneOf(name, names);
}

bool namesEnd(std::string_view name) {
    constexpr std::array<std::string_view, 3> names = {"valid_to", "to", "until"};
    return isOneOf(name, names);
}

// The first column whose name passes the test and that has no role yet.
template <class Test>
std::size_t columnNamed(const std::vector<std::string>& names, const ListLayout& layout,
                        Test test) {
    for (std::size_t column = 0; column < names.size(); ++column) {
        const bool taken = column == layout.call || column == layout.number ||
                           column == layout.otherCalls || column == layout.from ||
                           column == layout.to;
        if (!taken && test(names[column])) {
            return column;
        }
    }
    return ListLayout::none;
}

// The sample's lines as fields, split on one delimiter.
using SplitLines = std::vector<std::vector<std::string_view>>;

SplitLines splitAll(const std::vector<std::string_view>& lines, char delimiter) {
    SplitLines split(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        splitFields(lines[i], delimiter, split[i]);
    }
    return split;
}

// How many lines split into two or more fields, and the number of fields that most of them
// split into (the larger on a tie).
struct FieldCounts {
    std::size_t splitLines = 0;
    std::size_t common = 0;
};

FieldCounts countFields(const SplitLines& split) {
    std::map<std::size_t, std::size_t> lines;
    FieldCounts counts;
    for (const auto& fields : split) {
        if (fields.size() >= 2) {
            ++lines[fields.size()];
            ++counts.splitLines;
        }
    }
    std::size_t most = 0;
    for (const auto& [fields, count] : lines) {
        if (count >= most) {
            most = count;
            counts.common = fields;
        }
    }
    return counts;
}

// Whether the line is a row of calls: the common number of fields, one of them a callsign.
bool isDataRow(const std::vector<std::string_view>& fields, std::size_t fieldCount) {
    return fields.size() == fieldCount && std::any_of(fields.begin(), fields.end(), looksLikeCall);
}

// The roles of the header's columns, by their names in any case. The `!!Order!!` field of a
// call-history file names no field of the rows.
void takeHeader(const std::vector<std::string_view>& header, ListLayout& layout) {
    std::vector<std::string> names(header.size());
    std::transform(header.begin(), header.end(), names.begin(), lowerCase);
    if (!names.empty() && names.front() == "!!order!!") {
        names.erase(names.begin());
    }
    layout.call = columnNamed(names, layout, namesCall);
    layout.otherCalls = columnNamed(names, layout, namesOtherCalls);
    layout.number = columnNamed(names, layout, namesNumber);
    layout.from = columnNamed(names, layout, namesStart);
    layout.to = columnNamed(names, layout, namesEnd);
}

// Without a header: the column that holds a callsign in most rows, and a column beside it that
// holds only digits in most rows.
void findColumns(const SplitLines& split, std::size_t fieldCount, ListLayout& layout) {
    std::vector<std::size_t> calls(fieldCount, 0);
    std::vector<std::size_t> numbers(fieldCount, 0);
    std::size_t rows = 0;
    for (const auto& fields : split) {
        if (fields.size() != fieldCount) {
            continue;
        }
        ++rows;
        for (std::size_t column = 0; column < fieldCount; ++column) {
            calls[column] += looksLikeCall(fields[column]) ? 1 : 0;
            numbers[column] += allDigits(fields[column]) ? 1 : 0;
        }
    }
    const auto best = std::max_element(calls.begin(), calls.end());
    if (2 * *best <= rows) {
        return;
    }
    layout.call = static_cast<std::size_t>(best - calls.begin());
    for (const std::size_t beside : {layout.call - 1, layout.call + 1}) {
        if (beside < fieldCount && 2 * numbers[beside] > rows) {
            layout.number = beside;
            return;
        }
    }
}

} // namespace

bool looksLikeCall(std::string_view text) {
    bool letter = false;
    bool digit = false;
    bool partEmpty = true;
    for (const char c : text) {
        if (c == '/') {
            if (partEmpty) {
                return false;
            }
            partEmpty = true;
            continue;
        }
        if (!isLetter(c) && !isDigit(c)) {
            return false;
        }
        letter = letter || isLetter(c);
        digit = digit || isDigit(c);
        partEmpty = false;
    }
    return letter && digit && !partEmpty;
}

void splitFields(std::string_view row, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
    while (!row.empty() && isBlank(row.back())) {
        row.remove_suffix(1);
    }
    std::size_t at = 0;
    for (;;) {
        while (at < row.size() && isBlank(row[at]) && row[at] != delimiter) {
            ++at;
        }
        std::size_t end = 0;
        std::string_view field;
        if (at < row.size() && row[at] == '"') {
            // A quoted field runs to the quote that no other follows.
            std::size_t close = at + 1;
            while ((close = row.find('"', close)) != std::string_view::npos &&
                   close + 1 < row.size() && row[close + 1] == '"') {
                close += 2;
            }
            close = std::min(close, row.size());
            field = row.substr(at + 1, close - at - 1);
            end = std::min(row.find(delimiter, close), row.size());
        } else {
            end = std::min(row.find(delimiter, at), row.size());
            field = trimBlanks(row.substr(at, end - at));
        }
        fields.push_back(field);
        if (end >= row.size()) {
            return;
        }
        at = end + 1;
    }
}

bool isEmptyOrComment(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    return text.empty() || text.front() == '#';
}

ListLayout tellListLayout(const std::vector<std::string>& firstLines) {
    std::vector<std::string_view> lines;
    for (const std::string& line : firstLines) {
        if (!isEmptyOrComment(line) && lines.size() < sampleLines) {
            lines.emplace_back(line);
        }
    }
    ListLayout layout;
    SplitLines best;
    FieldCounts bestCounts;
    for (const char delimiter : delimiters) {
        SplitLines split = splitAll(lines, delimiter);
        const FieldCounts counts = countFields(split);
        if (counts.splitLines > bestCounts.splitLines ||
            (counts.splitLines == bestCounts.splitLines && counts.common > bestCounts.common)) {
            bestCounts = counts;
            best = std::move(split);
            layout.delimiter = delimiter;
        }
    }
    // Most lines, and at least two, split into fields: else the list is one callsign a line.
    if (bestCounts.splitLines < 2 || 2 * bestCounts.splitLines <= lines.size()) {
        return ListLayout{};
    }
    const std::size_t fieldCount = bestCounts.common;
    for (std::size_t i = 0; i < best.size() && !isDataRow(best[i], fieldCount); ++i) {
        const bool header = std::any_of(best[i].begin(), best[i].end(),
                                        [](std::string_view f) { return namesCall(lowerCase(f)); });
        if (header) {
            layout.headerLines = i + 1;
            takeHeader(best[i], layout);
            return layout;
        }
    }
    findColumns(best, fieldCount, layout);
    return layout;
}
