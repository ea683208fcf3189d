#pragma once

#include <optional>
#include <string_view>
#include <sys/types.h>

// Which file a name leads to: links and other spellings of one file share an identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the existing file of that name; none when the name leads to no file that
// can be looked at. Never fails.
std::optional<FileIdentity> identifyFile(std::string_view name);
