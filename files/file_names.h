#pragma once

#include <optional>
#include <string>
#include <string_view>

// The name as it is handed to the file system: its first 255 bytes. None when it cannot name a
// file: empty, holding a "*" or "?" wildcard, or holding a zero byte (which the system would
// take as the end of a shorter name).
std::optional<std::string> usableFileName(std::string_view name);
