#pragma once

#include "logs/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Receives a record that a member of the group (its index) accepts.
using AcceptedRecord = std::function<void(std::size_t member)>;

// Puts records to the member match and the mode filter for many members at once. A record is a
// contact with a member when one of its calls, or one of a call's parts between `/`
// characters, equals the member, letters compared without regard to case: one look-up in a
// hash of the members' texts per call and part, whatever the number of members, after a table
// of their first two bytes. A record
// passes the mode filter when the filter, without blanks at its ends, is empty or equals one
// of the record's modes in the same way.
class RecordMatcher {
  public:
    // The texts must outlive the matcher; empty members accept nothing.
    RecordMatcher(const std::vector<std::string_view>& members, std::string_view modeFilter);

    std::size_t members() const { return textOf_.size(); }

    // Reports each member that accepts the record, each once.
    void match(const LogRecord& record, const AcceptedRecord& onAccepted);

    // The member takes no further records.
    void retire(std::size_t member);

  private:
    // A distinct member text, in upper case, and the members that hold it.
    struct Text {
        std::string upper;
        std::vector<std::uint32_t> members;
        std::uint32_t liveMembers = 0;
        std::uint64_t lastRecord = 0; // the record that last reported it
    };
    // A place of the open-addressed table of texts: the text's hash and its number plus 1
    // (0: empty).
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t text = 0;
    };

    static constexpr std::uint32_t noText = ~std::uint32_t{0};

    std::uint32_t find(std::string_view text, std::uint64_t hash) const;
    std::uint32_t add(std::string_view member);
    void lookUp(std::string_view text);
    bool passesModeFilter(const LogRecord& record) const;

    std::vector<Text> texts_;
    std::vector<Slot> slots_; // a power of two, at most half full
    // The first two bytes of the texts, in upper case (one byte for a text of one): a text that
    // starts as none does is passed over before it is hashed.
    std::vector<bool> starts_;
    std::vector<std::uint32_t> textOf_; // per member; noText for an empty member
    std::vector<bool> retired_;
    std::string modeFilter_;
    std::uint64_t records_ = 0;
    std::vector<std::uint32_t> named_; // the texts that the record names
};
