#pragma once

#include "logs/record_facts.h"

#include <cstddef>
#include <string>
#include <vector>

// The days of a membership, both ends included; an end that is noDay is open.
struct MemberDates {
    Day from = noDay;
    Day to = noDay;

    bool operator==(const MemberDates&) const = default;

    // Whether a contact made on the day counts for the member: a contact without a day always
    // does, and so does every contact of a member without dates.
    bool holds(Day day) const {
        return day == noDay || ((from == noDay || from <= day) && (to == noDay || day <= to));
    }
};

// One member of the list: a person. A line of a plain list is a member with one call, its
// text exactly as the line holds it (the blanks at its ends taken off); a roster member has
// its number, when the roster gives one, and every call of its rows, in upper case.
struct Member {
    std::string number;             // empty when the list gives none
    std::vector<std::string> calls; // at least one; the first is the one the run screen shows
    MemberDates dates;

    bool operator==(const Member&) const = default;

    // The bytes of its texts, for bounding how many members are read ahead.
    std::size_t bytes() const {
        std::size_t total = number.size();
        for (const std::string& call : calls) {
            total += call.size();
        }
        return total;
    }
};
