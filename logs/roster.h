#pragma once

#include "files/line_file.h"
#include "logs/list_layout.h"
#include "logs/member.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A day of a roster's date column: YYYY-MM-DD, YYYYMMDD, YYYY-MM (its first day, or as an end
// its last), YYYY-00 (the year's first or last day), DD Mon YYYY. noDay for an open end (`-`,
// empty) and for a text that is no date.
Day rosterDay(std::string_view text, bool end);

// A roster's call or number without the marks of silent keys and former members (`/SK`,
// `/EX`, `(SK`, any case) and without the blanks at its ends.
std::string_view withoutMarks(std::string_view text);

// The members of a roster, formed from all its rows: rows with the same number, or with the
// same call and no number, are one member with the calls of all of them, in the order of its
// first row. Calls are kept in upper case. The texts of all members are held in one store, so
// that a roster of a million rows takes a few tens of megabytes.
class Roster {
  public:
    // Reads the rows from where the list stands to its end, passing over the header lines.
    // Fails as reading the list fails.
    Roster(LineFile& list, const ListLayout& layout);

    std::size_t members() const { return people_.size(); }
    Member member(std::size_t index) const;
    // Rows that gave no member: no callsign in the call column, or too few fields.
    std::uint64_t passedOver() const { return passedOver_; }

  private:
    struct Text {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    struct Person {
        Text number; // empty: known by its call
        Text call;
        MemberDates dates;
    };
    struct OtherCall {
        std::uint32_t person;
        Text call;
    };

    void readRows(LineFile& list);
    void addRow(const std::vector<std::string_view>& fields);
    void addOtherCalls(std::uint32_t person, std::string_view calls);
    std::uint32_t personFor(std::string_view number, std::string_view call);
    Text store(std::string_view text);
    std::string_view textOf(Text text) const { return {texts_.data() + text.at, text.size}; }
    std::string_view keyOf(const Person& person) const;
    void growSlots();
    void groupOtherCalls();

    ListLayout layout_;
    std::string texts_;
    std::vector<Person> people_;
    std::vector<OtherCall> others_;
    std::vector<std::uint32_t> firstOther_; // per person, into others_, once the rows are read
    std::vector<std::uint32_t> slots_;      // person + 1 by its key; 0: empty
    std::uint64_t passedOver_ = 0;
    std::string upper_; // the row's call in upper case
};
