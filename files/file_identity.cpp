#include "files/file_identity.h"

#include "files/file_names.h"

#include <sys/stat.h>

std::optional<FileIdentity> identifyFile(std::string_view name) {
    const std::optional<std::string> path = usableFileName(name);
    struct stat status {};
    if (!path || ::stat(path->c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}
