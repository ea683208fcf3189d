#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Which file a name or an open file leads to: links and other spellings of one file share an
// identity. The volume is the device (Unix) or the volume serial number (Windows); the index
// is the inode or the file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the existing file of that name; none when the name leads to no file that
// can be looked at. Never fails.
std::optional<FileIdentity> identifyFile(std::string_view name);
