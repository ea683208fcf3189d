#pragma once

#include <cstdint>

// Which file an open file is: links and other spellings of one file share an identity. The
// volume is the device (Unix) or the volume serial number (Windows); the index is the inode or
// the file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity&) const = default;
};
