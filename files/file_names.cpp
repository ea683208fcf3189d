/*
 * Cuts a name before checking it, so a wildcard past byte 255 does not reject it.
 */
#include "files/file_names.h"

namespace {

constexpr std::size_t maxNameLength = 255;

} // namespace

std::optional<std::string> usableFileName(std::string_view name) {
    name = name.substr(0, maxNameLength);
    // The explicit length 3 keeps the zero byte in the searched set.
    if (name.empty() || name.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}
