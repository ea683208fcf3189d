#pragma once

#include "extract/group_records.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Lines = std::vector<std::string>;

inline Lines replayed(GroupRecords& records, std::size_t member) {
    Lines lines;
    records.replay(
        member, [&](std::string_view line) { lines.emplace_back(line); }, [] {});
    return lines;
}

// Lines for the members of a group after the first, in the order a scan would add them.
struct KeptLines {
    std::size_t members = 0;
    std::vector<std::pair<std::size_t, std::string>> added;

    Lines linesOf(std::size_t member) const {
        Lines lines;
        for (const auto& [of, line] : added) {
            if (of == member) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // What the first `count` lines take in memory: a header of 12 bytes each, and the bytes.
    std::size_t bytesOf(std::size_t count) const {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < count; ++i) {
            bytes += 12 + added[i].second.size();
        }
        return bytes;
    }
};

// Six members, the first without kept lines, the others' lines interleaved: empty ones, bytes
// of every value, lines of the longest length, and over 2 MiB in all, so that one member's
// lines span several of the scratch file's read blocks.
inline KeptLines keptLinesOfSixMembers() {
    KeptLines kept{6, {}};
    for (std::size_t i = 0; i < 1500; ++i) {
        const std::size_t member = 1 + (i * 7) % 5;
        std::string line = "K" + std::to_string(member) + "AB " + std::to_string(i) + " ";
        line.append((i * 37) % 3000, static_cast<char>(i % 256));
        if (i % 100 == 99) {
            line.assign(32750, 'x');
        }
        if (i % 50 == 7) {
            line.clear();
        }
        kept.added.emplace_back(member, line);
    }
    return kept;
}
