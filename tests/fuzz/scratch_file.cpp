#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "tests/support/temp_dir.h"

std::string scratchFile(const std::string& name, const std::string& bytes) {
    static const TempDir dir; // one folder per process, removed at exit
    const std::string path = dir.path(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        FUZZ_CHECK(n > 0);
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}
