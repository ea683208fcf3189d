#pragma once

#include "files/line_file.h"
#include "logs/list_layout.h"
#include "logs/member.h"
#include "logs/roster.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The callsign of a plain list line: blanks (spaces and tabs) removed at both ends.
std::string_view memberOf(std::string_view listLine);

// The members of the membership list one by one, whatever its layout. A plain list is read a
// line at a time as the run goes; a roster is read whole at the open, since the rows of one
// member may lie anywhere in it.
class MemberList {
  public:
    // Tells the layout of the list, which stands at its first byte, from its first lines;
    // asCalls reads it as one callsign a line whatever its layout. Fails as reading the list
    // fails, and when the list is a roster of which no column holds callsigns.
    MemberList(LineFile& list, bool asCalls);

    const ListLayout& layout() const { return layout_; }
    // A roster's members and the rows it passed over; nullptr for a plain list.
    const Roster* roster() const { return roster_ ? &*roster_ : nullptr; }

    bool atEnd();
    // The next member. Fails when none is left, or as reading the list fails.
    Member next();

  private:
    LineFile& list_;
    ListLayout layout_;
    std::optional<Roster> roster_;
    std::size_t next_ = 0;
};
