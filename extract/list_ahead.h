#pragma once

#include "files/line_file.h"
#include "logs/member.h"

#include <cstddef>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

// The callsign of a plain list line: blanks (spaces and tabs) removed at both ends.
std::string_view memberOf(std::string_view listLine);

// The membership list read ahead of the run: the members of the next list lines, and what
// reading on met after them: the end of the list, or a failure, which is kept until the run
// gets there.
class ListAhead {
  public:
    explicit ListAhead(LineFile& list) : list_(list) {}

    // Reads on until `members` members wait or their texts hold `bytes` bytes, unless the
    // list ends or fails first. Never fails.
    void fill(std::size_t members, std::size_t bytes);
    bool empty() const { return members_.empty(); }
    // The first members waiting, at most `count`; valid until the next fill or drop.
    std::span<const Member> front(std::size_t count) const;
    void drop(std::size_t count);
    // What follows the last member read: returns at the end of the list, fails as reading the
    // list failed.
    void finish() const;

  private:
    LineFile& list_;
    std::vector<Member> members_;
    std::size_t bytes_ = 0;
    bool ended_ = false;
    std::exception_ptr failure_;
};
