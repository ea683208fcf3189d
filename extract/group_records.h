#pragma once

#include "extract/member_scan.h"
#include "files/system_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The lines accepted for the members of a group, kept in log order until the group is
// replayed. Up to a bound of bytes they are kept in memory; when a line would pass it, the
// lines in memory go to a scratch file, each member's together, so that the memory stays
// bounded whatever the group's output. Where no scratch file can be made or written, a line
// that would pass the bound makes the group give up its last members, whose lines are dropped,
// until it fits. The first member always stays (its lines are never kept: they are written as
// they are found).
class GroupRecords {
  public:
    GroupRecords(std::size_t members, std::size_t byteBound);

    // Keeps a copy of the line for a member after the first; does nothing for a member that
    // the group gave up.
    void add(std::size_t member, std::string_view line);
    // The members still in the group, counted from the first.
    std::size_t members() const { return members_; }
    // Hands the member's lines on in the order they were added, calling heartbeat after each
    // block of them. Fails when the scratch file cannot be read back.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    static constexpr std::uint32_t none = ~std::uint32_t{0};
    // A kept line in memory: this header, then its bytes.
    struct Header {
        std::uint32_t member;
        std::uint32_t length;
        std::uint32_t next; // the member's next line in memory
    };
    // The first and last of a member's lines in memory, or of its runs in the scratch file.
    struct Chain {
        std::uint32_t first = none;
        std::uint32_t last = none;
    };
    // A member's lines of one spill, each as its length (four bytes) and its bytes.
    struct Run {
        std::int64_t offset;
        std::uint64_t bytes;
        std::uint32_t next = none; // the member's next run
    };

    void makeRoom(std::size_t bytes);
    bool spill();
    void writeRuns(std::vector<Run>& runs, std::vector<std::uint32_t>& ofMember);
    void giveUpMembersFor(std::size_t bytes);
    void compact();
    void append(std::uint32_t member, std::string_view line);
    void link(std::uint32_t member, std::uint32_t at);
    Header headerAt(std::size_t at) const;
    std::string_view lineAt(std::size_t at) const;
    template <typename HandOn> void readRun(const Run& run, const HandOn& handOn);
    std::size_t readScratch(std::int64_t offset, char* into, std::size_t count);

    std::size_t bound_;
    std::size_t members_;
    std::vector<char> memory_;
    std::vector<Chain> inMemory_;            // per member
    std::vector<std::uint64_t> memoryBytes_; // per member: the bytes of its lines in memory
    std::vector<Chain> inScratch_;           // per member
    std::vector<Run> runs_;
    SystemFile scratch_;
    bool scratchOpen_ = false;
    bool scratchFailed_ = false;
    std::int64_t scratchBytes_ = 0;
    std::vector<char> readBuffer_;
};
