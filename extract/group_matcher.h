#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Receives a line that the match rules accept for a member of the group (its index), without
// the line end. The view is valid only during the call.
using AcceptedLine = std::function<void(std::size_t member, std::string_view line)>;

// Puts every line of a run of log lines to the match rules for many members at once, in one
// pass over the bytes. A table of the members' first two bytes lets most bytes pass at a glance;
// where a member may start, a hash table keyed by its first bytes (up to four) leads to the
// members that start so, which are then compared in full. As in a member's own pass, only each
// member's first occurrence in a line is put to the rules.
class GroupMatcher {
  public:
    // The texts must outlive the matcher. A member's index is its place in the vector; empty
    // members accept nothing, and a text may occur more than once.
    explicit GroupMatcher(const std::vector<std::string_view>& members);

    // Reports each accepted pair of member and line, line by line in log order. The lines are
    // whole lines with their line ends, as LineFile::readWholeLines gives them.
    void scan(std::string_view lines, std::string_view modeFilter, const AcceptedLine& onAccepted);

    // The member takes no further lines.
    void retire(std::size_t member);

  private:
    // One member, with what the scan compares first and what it keeps, so that a look at a
    // member mostly touches nothing else.
    struct Entry {
        std::uint64_t rest;     // up to eight bytes after the key, packed
        std::uint64_t lastLine; // the line of its last occurrence; `retired`: takes no more
        const char* text;       // compared beyond key and rest, for longer members
        std::uint32_t member;
        std::uint32_t length;
    };
    // A hash table slot: the entries [begin, end) of one key, sorted by length, rest and
    // text; key 0 marks an empty slot.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    struct Text;

    void addEntries(const std::vector<Text>& sorted);
    void addSlot(std::uint64_t key, std::uint32_t begin, std::uint32_t end);
    const Slot* slotOf(std::uint64_t key) const;
    bool mayStartAt(const char* at) const;
    void markStart(unsigned char first, unsigned char second);
    void visit(const char* at, const char* end);
    void checkFew(const Slot& slot, std::size_t keyLength, const char* at, const char* end);
    void checkMany(const Slot& slot, std::size_t keyLength, const char* at, const char* end);
    bool tailMatches(const Entry& entry, const char* at) const;
    void checkOccurrence(Entry& entry, const char* at, const char* end);
    void findLine(const char* at, const char* end);

    static constexpr std::uint64_t retired = ~std::uint64_t{0};

    // Per pair of bytes: whether some member starts with it. A byte each, not a bit: the test
    // at every byte of the log is then one load.
    std::vector<std::uint8_t> starts_;
    unsigned keyLengths_ = 0; // bit n: some key is n bytes long
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> entryOf_; // per member; none for an empty member
    std::vector<Slot> slots_;
    std::uint64_t slotMask_ = 0;

    // The number of scans so far, the bytes of the last one, and the last line in them that
    // held a member. A line is known by the number of its scan and its place in the bytes.
    std::uint64_t scans_ = 0;
    const char* scanStart_ = nullptr;
    const char* lineStart_ = nullptr;
    const char* lineEnd_ = nullptr;
    std::string_view modeFilter_;
    const AcceptedLine* onAccepted_ = nullptr;
};
