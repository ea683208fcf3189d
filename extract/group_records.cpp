#include "extract/group_records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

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

GroupRecords::GroupRecords(std::size_t members, std::size_t byteBound, std::string scratchBeside)
    : bound_(byteBound), members_(members), scratchBeside_(std::move(scratchBeside)),
      inMemory_(members), memoryBytes_(members, 0), lastRun_(members, noRun) {}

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

// Moves every line in memory to the scratch file, member by member. A scratch file that holds
// no run yet and cannot be made or written gives way to one beside the output. False, changing
// nothing that the replay reads, when no scratch file takes the lines.
bool GroupRecords::spill() {
    if (memory_.empty()) {
        return true;
    }
    std::vector<WrittenRun> written;
    for (;;) {
        FileOperation doing = FileOperation::opening;
        try {
            openScratch();
            doing = FileOperation::writing;
            writeRuns(written);
            break;
        } catch (LineFileError& failure) {
            if (scratchBytes_ != 0 || besideOutput_ || scratchBeside_.empty()) {
                failure.cause().role = FileRole::scratch;
                failure.cause().operation = doing;
                scratchFailure_ = failure.cause();
                return false;
            }
            scratch_ = SystemFile();
            scratchOpen_ = false;
            besideOutput_ = true;
            written.clear();
        }
    }
    for (const WrittenRun& run : written) {
        lastRun_[run.member] = run.trailer;
    }
    memory_.clear();
    std::fill(inMemory_.begin(), inMemory_.end(), Chain{});
    std::fill(memoryBytes_.begin(), memoryBytes_.end(), 0);
    return true;
}

void GroupRecords::openScratch() {
    if (!scratchOpen_) {
        scratch_ = besideOutput_ ? SystemFile::openScratchBeside(scratchBeside_)
                                 : SystemFile::openScratch();
        scratchOpen_ = true;
    }
}

// Writes the members' lines in memory to the scratch file, each member's in one run, its
// trailer linked to the member's run before.
void GroupRecords::writeRuns(std::vector<WrittenRun>& written) {
    std::string block;
    block.reserve(scratchBlock + sizeof(LineLength) + 32768 + sizeof(RunTrailer));
    std::int64_t offset = scratchBytes_; // where the block goes
    const auto flushFull = [&] {
        if (block.size() >= scratchBlock) {
            scratch_.write(block, {});
            offset += static_cast<std::int64_t>(block.size());
            block.clear();
        }
    };
    for (std::uint32_t member = 0; member < members_; ++member) {
        if (inMemory_[member].first == none) {
            continue;
        }
        const std::int64_t start = offset + static_cast<std::int64_t>(block.size());
        for (std::uint32_t at = inMemory_[member].first; at != none; at = headerAt(at).next) {
            const std::string_view line = lineAt(at);
            const auto length = static_cast<LineLength>(line.size());
            block.append(reinterpret_cast<const char*>(&length), sizeof length).append(line);
            flushFull();
        }
        const std::int64_t end = offset + static_cast<std::int64_t>(block.size());
        const RunTrailer trailer{lastRun_[member], static_cast<std::uint64_t>(end - start)};
        block.append(reinterpret_cast<const char*>(&trailer), sizeof trailer);
        written.push_back({member, end});
        flushFull();
    }
    if (!block.empty()) {
        scratch_.write(block, {});
        offset += static_cast<std::int64_t>(block.size());
    }
    scratchBytes_ = offset;
}

// Gives up members in a batch that frees half the bound: the lines in memory are then moved
// once for at least half the bound of lines kept.
void GroupRecords::giveUpMembersFor(std::size_t bytes) {
    std::size_t kept = memory_.size();
    const std::size_t before = members_;
    while (members_ > 1 && kept + bytes > bound_ / 2) {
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

// The member's runs are found from its last one back, through their trailers, and then read in
// the order they were written.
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
    std::vector<std::pair<std::int64_t, std::uint64_t>> runs; // each run's start and bytes
    for (std::int64_t at = lastRun_[member]; at != noRun;) {
        RunTrailer trailer{};
        if (readScratch(at, reinterpret_cast<char*>(&trailer), sizeof trailer) != sizeof trailer) {
            failOnScratch("the scratch file ended early");
        }
        runs.emplace_back(at - static_cast<std::int64_t>(trailer.bytes), trailer.bytes);
        at = trailer.previous;
    }
    std::reverse(runs.begin(), runs.end());
    for (const auto& [start, bytes] : runs) {
        readRun(start, bytes, handOn);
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
template <typename HandOn>
void GroupRecords::readRun(std::int64_t offset, std::uint64_t bytes, const HandOn& handOn) {
    readBuffer_.resize(scratchBlock);
    std::uint64_t read = 0;
    std::size_t held = 0;
    while (read < bytes) {
        const std::size_t wanted = std::min<std::uint64_t>(scratchBlock - held, bytes - read);
        const std::size_t got = readScratch(offset + static_cast<std::int64_t>(read),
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
