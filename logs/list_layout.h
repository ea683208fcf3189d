#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a membership list is laid out, told from its first lines as a log's format is: one
// callsign a line, or a roster whose rows split into fields on a delimiter, with a column for
// the call and perhaps ones for the member's number, its other calls and its dates.

// A callsign as rosters hold them: letters and digits, at least one of each, in parts between
// `/` characters.
bool looksLikeCall(std::string_view text);

// The fields of a row split on the delimiter into `fields`, each without the blanks at its ends
// and without the double quotes around it; a delimiter inside quotes splits nothing, nor do
// blanks at the row's end (a tab after a call). The views point into the row.
void splitFields(std::string_view row, char delimiter, std::vector<std::string_view>& fields);

struct ListLayout {
    static constexpr std::size_t none = ~std::size_t{0};

    char delimiter = '\0'; // '\0': one callsign a line
    // The lines before the rows: title lines and the header, counted from the first line that is
    // neither empty nor a comment (`#`).
    std::size_t headerLines = 0;
    // The columns, by their place in a row; none when the list has no such column.
    std::size_t call = none;
    std::size_t number = none;
    std::size_t otherCalls = none;
    std::size_t from = none;
    std::size_t to = none;

    bool roster() const { return delimiter != '\0'; }
    bool operator==(const ListLayout&) const = default;
};

// The list's layout from its first lines (the byte-order mark taken off), as many as the list
// has up to sampleLines of them that are neither empty nor comments. A list whose lines mostly
// split into fields on one delimiter is a roster, its rows most often of one number of fields; one
// of its columns may still hold no callsign (call is none).
ListLayout tellListLayout(const std::vector<std::string>& firstLines);

// How many lines tellListLayout looks at.
constexpr std::size_t sampleLines = 50;

// Whether a list line is no row at all: empty or blank, or a comment (`#`) in a roster.
bool isEmptyOrComment(std::string_view line);
