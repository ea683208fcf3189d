/*
 * Gives a file's identity by name, or none for names that usableFileName rejects.
 */
#include "files/file_identity.h"

#include "files/file_names.h"
#include "files/system_file.h"

std::optional<FileIdentity> identifyFile(std::string_view name) {
    const std::optional<std::string> path = usableFileName(name);
    return path ? identifyPath(*path) : std::nullopt;
}
