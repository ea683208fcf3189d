#pragma once

#include "logs/member_list.h"

#include <cstddef>
#include <exception>
#include <span>
#include <vector>

// The membership list read ahead of the run: the next members, and what
// reading on met after them: the end of the list, or a failure, which is kept until the run
// gets there.
class ListAhead {
  public:
    explicit ListAhead(MemberList& list) : list_(list) {}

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
    MemberList& list_;
    std::vector<Member> members_;
    std::size_t bytes_ = 0;
    bool ended_ = false;
    std::exception_ptr failure_;
};
