#include "extract/group_records.h"

#include "files/line_file_error.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

using LineLength = std::uint32_t;

// Kept lines are handed on in blocks of this many, about a millisecond of writing.
constexpr std::size_t linesPerBlock = 1024;
// The scratch file is written and read back in blocks of this size: a few system calls per
// spill and per member, and room for the longest line.
constexpr std::size_t scratchBlock = std::size_t{1} << 20;

// A failure of the scratch file as the user is told of it.
[[noreturn]] void failOnScratch(const std::string& reason) {
    LineFileError failure(reason);
    failure.cause().role = FileRole::scratch;
    failure.cause().operation = FileOperation::reading;
    throw failure;
}

} // namespace

GroupRecords::GroupRecords(std::size_t members, std::size_t byteBound)
    : bound_(byteBound), members_(members), inMemory_(members), memoryBytes_(members, 0),
      inScratch_(members) {}

void GroupRecords::add(std::size_t member, std::string_view line) {
    if (member >= members_) {
        return;
    }
    const std::size_t bytes = sizeof(Header) + line.size();
    if (memory_.size() + bytes > bound_) {
        makeRoom(bytes);
        if (member >= members_) {
            return;
        }
    }
    append(static_cast<std::uint32_t>(member), line);
}

// A line alone may pass the bound: it goes in once the memory is empty.
void GroupRecords::makeRoom(std::size_t bytes) {
    if (!scratchFailed_ && spill()) {
        return;
    }
    scratchFailed_ = true;
    giveUpMembersFor(bytes);
}

// The memory is reserved at the bound at once: the system gives it pages only as the lines
// fill it, and no growth copies it while the old copy is still held.
void GroupRecords::append(std::uint32_t member, std::string_view line) {
    const std::size_t at = memory_.size();
    const std::size_t needed = at + sizeof(Header) + line.size();
    if (needed > memory_.capacity()) {
        memory_.reserve(std::max(needed, bound_));
    }
    const Header header{member, static_cast<std::uint32_t>(line.size()), none};
    memory_.resize(needed);
    std::memcpy(memory_.data() + at, &header, sizeof header);
    std::memcpy(memory_.data() + at + sizeof header, line.data(), line.size());
    memoryBytes_[member] += sizeof header + line.size();
    link(member, static_cast<std::uint32_t>(at));
}

// Puts the line at `at` last in the member's chain in memory.
void GroupRecords::link(std::uint32_t member, std::uint32_t at) {
    Chain& chain = inMemory_[member];
    if (chain.last == none) {
        chain.first = at;
    } else {
        std::memcpy(memory_.data() + chain.last + offsetof(Header, next), &at, sizeof at);
    }
    chain.last = at;
}

GroupRecords::Header GroupRecords::headerAt(std::size_t at) const {
    Header header{};
    std::memcpy(&header, memory_.data() + at, sizeof header);
    return header;
}

std::string_view GroupRecords::lineAt(std::size_t at) const {
    return {memory_.data() + at + sizeof(Header), headerAt(at).length};
}

// Moves every line in memory to the scratch file, member by member. False, changing nothing
// that the replay reads, when the file cannot be made or written.
bool GroupRecords::spill() {
    if (memory_.empty()) {
        return true;
    }
    std::vector<Run> runs;
    std::vector<std::uint32_t> ofMember;
    try {
        if (!scratchOpen_) {
            scratch_ = SystemFile::openScratch();
            scratchOpen_ = true;
        }
        writeRuns(runs, ofMember);
    } catch (const LineFileError&) {
        return false;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto number = static_cast<std::uint32_t>(runs_.size());
        runs_.push_back(runs[i]);
        Chain& chain = inScratch_[ofMember[i]];
        (chain.last == none ? chain.first : runs_[chain.last].next) = number;
        chain.last = number;
    }
    memory_.clear();
    std::fill(inMemory_.begin(), inMemory_.end(), Chain{});
    std::fill(memoryBytes_.begin(), memoryBytes_.end(), 0);
    return true;
}

// Writes the members' lines in memory to the scratch file, each member's in one run.
void GroupRecords::writeRuns(std::vector<Run>& runs, std::vector<std::uint32_t>& ofMember) {
    std::string block;
    block.reserve(scratchBlock + sizeof(LineLength) + 32768);
    std::int64_t offset = scratchBytes_;
    for (std::uint32_t member = 0; member < members_; ++member) {
        if (inMemory_[member].first == none) {
            continue;
        }
        const std::int64_t start = offset + static_cast<std::int64_t>(block.size());
        for (std::uint32_t at = inMemory_[member].first; at != none; at = headerAt(at).next) {
            const std::string_view line = lineAt(at);
            const auto length = static_cast<LineLength>(line.size());
            block.append(reinterpret_cast<const char*>(&length), sizeof length).append(line);
            if (block.size() >= scratchBlock) {
                scratch_.write(block, {});
                offset += static_cast<std::int64_t>(block.size());
                block.clear();
            }
        }
        const std::int64_t end = offset + static_cast<std::int64_t>(block.size());
        runs.push_back({start, static_cast<std::uint64_t>(end - start)});
        ofMember.push_back(member);
    }
    if (!block.empty()) {
        scratch_.write(block, {});
        offset += static_cast<std::int64_t>(block.size());
    }
    scratchBytes_ = offset;
}

void GroupRecords::giveUpMembersFor(std::size_t bytes) {
    std::size_t kept = memory_.size();
    const std::size_t before = members_;
    while (members_ > 1 && kept + bytes > bound_) {
        kept -= memoryBytes_[--members_];
    }
    if (members_ < before) {
        compact();
    }
}

// Drops the lines of the members given up, keeping the others' in order: each member's lines
// lie in memory in the order they came, so one pass from the front relinks them.
void GroupRecords::compact() {
    std::fill(inMemory_.begin(), inMemory_.end(), Chain{});
    std::size_t kept = 0;
    for (std::size_t at = 0; at < memory_.size();) {
        const Header header = headerAt(at);
        const std::size_t size = sizeof header + header.length;
        if (header.member < members_) {
            std::memmove(memory_.data() + kept, memory_.data() + at, size);
            const Header moved{header.member, header.length, none};
            std::memcpy(memory_.data() + kept, &moved, sizeof moved);
            link(header.member, static_cast<std::uint32_t>(kept));
            kept += size;
        }
        at += size;
    }
    memory_.resize(kept);
}

void GroupRecords::replay(std::size_t member, const RecordSink& onRecord,
                          const Heartbeat& heartbeat) {
    std::size_t handedOn = 0;
    const auto handOn = [&](std::string_view line) {
        if (handedOn > 0 && handedOn % linesPerBlock == 0) {
            heartbeat();
        }
        onRecord(line);
        ++handedOn;
    };
    for (std::uint32_t run = inScratch_[member].first; run != none; run = runs_[run].next) {
        readRun(runs_[run], handOn);
    }
    for (std::uint32_t at = inMemory_[member].first; at != none; at = headerAt(at).next) {
        handOn(lineAt(at));
    }
}

std::size_t GroupRecords::readScratch(std::int64_t offset, char* into, std::size_t count) {
    try {
        return scratch_.readAt(offset, into, count);
    } catch (LineFileError& failure) {
        failure.cause().role = FileRole::scratch;
        failure.cause().operation = FileOperation::reading;
        throw;
    }
}

// Reads a run back a block at a time; a line that a block cuts is moved to the front and
// completed by the next read.
template <typename HandOn> void GroupRecords::readRun(const Run& run, const HandOn& handOn) {
    readBuffer_.resize(scratchBlock);
    std::uint64_t read = 0;
    std::size_t held = 0;
    while (read < run.bytes) {
        const std::size_t wanted = std::min<std::uint64_t>(scratchBlock - held, run.bytes - read);
        const std::size_t got = readScratch(run.offset + static_cast<std::int64_t>(read),
                                            readBuffer_.data() + held, wanted);
        if (got == 0) {
            failOnScratch("the scratch file ended early");
        }
        read += got;
        held += got;
        std::size_t at = 0;
        for (LineLength length = 0; held - at >= sizeof length; at += sizeof length + length) {
            std::memcpy(&length, readBuffer_.data() + at, sizeof length);
            if (held - at - sizeof length < length) {
                break;
            }
            handOn(std::string_view(readBuffer_.data() + at + sizeof length, length));
        }
        std::memmove(readBuffer_.data(), readBuffer_.data() + at, held - at);
        held -= at;
    }
    if (held != 0) {
        failOnScratch("the scratch file holds a cut line");
    }
}
