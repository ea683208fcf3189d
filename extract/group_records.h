#pragma once

#include "extract/member_scan.h"
#include "files/line_file_error.h"
#include "files/system_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines accepted for the members of a group, kept in log order until the group is
// replayed. Up to a bound of bytes they are kept in memory; when a line would pass it, the
// lines in memory go to a scratch file, each member's together, so that the memory stays
// bounded whatever the group's output: a few words per member, whatever the number of spills.
// The scratch file is made in the system's folder for temporary files or, where it cannot be
// made there or its first spill cannot be written, beside the output. Where neither can take
// it (or a later spill fails), a line that would pass the bound makes the group give up its
// last members, whose lines are dropped, until half the bound is free. The first member always
// stays (its lines are never kept: they are written as they are found).
class GroupRecords {
  public:
    // scratchBeside: the output's path, as handed to the file system; empty for an output that
    // is no file of a folder (standard output), which has no scratch file beside it.
    GroupRecords(std::size_t members, std::size_t byteBound, std::string scratchBeside);

    // Keeps a copy of the line for a member after the first; does nothing for a member that
    // the group gave up.
    void add(std::size_t member, std::string_view line);
    // The members still in the group, counted from the first.
    std::size_t members() const { return members_; }
    // Why the group gave up members for want of a scratch file; none when it gave up none.
    const std::optional<FileCause>& scratchFailure() const { return scratchFailure_; }
    // Hands the member's lines on in the order they were added, calling heartbeat after each
    // block of them. Fails when the scratch file cannot be read back.
    void replay(std::size_t member, const RecordSink& onRecord, const Heartbeat& heartbeat);

  private:
    static constexpr std::uint32_t none = ~std::uint32_t{0};
    static constexpr std::int64_t noRun = -1;
    // A kept line in memory: this header, then its bytes.
    struct Header {
        std::uint32_t member;
        std::uint32_t length;
        std::uint32_t next; // the member's next line in memory
    };
    // The first and last of a member's lines in memory.
    struct Chain {
        std::uint32_t first = none;
        std::uint32_t last = none;
    };
    // A member's lines of one spill in the scratch file (a run): each line as its length (four
    // bytes) and its bytes, then this trailer, where the member's chain of runs ends.
    struct RunTrailer {
        std::int64_t previous; // the trailer of the member's run of a spill before, or noRun
        std::uint64_t bytes;   // of the run's lines
    };
    // A run just written, before the spill that wrote it is done: its member and its trailer.
    struct WrittenRun {
        std::uint32_t member;
        std::int64_t trailer;
    };

    void makeRoom(std::size_t bytes);
    bool spill();
    void openScratch();
    void writeRuns(std::vector<WrittenRun>& written);
    void giveUpMembersFor(std::size_t bytes);
    void compact();
    void append(std::uint32_t member, std::string_view line);
    void link(std::uint32_t member, std::uint32_t at);
    Header headerAt(std::size_t at) const;
    std::string_view lineAt(std::size_t at) const;
    template <typename HandOn>
    void readRun(std::int64_t offset, std::uint64_t bytes, const HandOn& handOn);
    std::size_t readScratch(std::int64_t offset, char* into, std::size_t count);

    std::size_t bound_;
    std::size_t members_;
    std::string scratchBeside_;
    std::vector<char> memory_;
    std::vector<Chain> inMemory_;            // per member
    std::vector<std::uint64_t> memoryBytes_; // per member: the bytes of its lines in memory
    std::vector<std::int64_t> lastRun_;      // per member: the trailer of its last run
    SystemFile scratch_;
    bool scratchOpen_ = false;
    bool besideOutput_ = false; // the scratch file stands beside the output
    bool scratchFailed_ = false;
    std::optional<FileCause> scratchFailure_;
    std::int64_t scratchBytes_ = 0;
    std::vector<char> readBuffer_;
};
