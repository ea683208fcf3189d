#include "files/system_file.h"

#include "files/line_file_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>

namespace {

// The user's terms for what the system reports.
FileProblem problemOf(int error) {
    switch (error) {
    case ENOENT:
        return FileProblem::noSuchFile;
    case ENOTDIR:
        return FileProblem::noSuchFolder;
    case EACCES:
    case EPERM:
        return FileProblem::notAllowed;
    case EROFS:
        return FileProblem::readOnlyDisk;
    case EISDIR:
        return FileProblem::isFolder;
    case ETXTBSY:
        return FileProblem::inUse;
    case EMFILE:
    case ENFILE:
        return FileProblem::tooManyOpenFiles;
    case ENAMETOOLONG:
        return FileProblem::nameTooLong;
    case ENOSPC:
    case EDQUOT:
        return FileProblem::diskFull;
    case EFBIG:
        return FileProblem::fileTooLarge;
    case EPIPE:
        return FileProblem::pipeClosed;
    default:
        return FileProblem::other;
    }
}

[[noreturn]] void failWith(FileProblem problem, int error, const std::string& what) {
    LineFileError failure(problem, what + ": " + std::strerror(error));
    failure.cause().systemReason = std::strerror(error);
    throw failure;
}

[[noreturn]] void failWithReason(const std::string& what) {
    const int error = errno;
    failWith(problemOf(error), error, what);
}

// What a file that is not a regular one is.
FileProblem kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return FileProblem::isFolder;
    }
    if (S_ISFIFO(mode)) {
        return FileProblem::isPipe;
    }
    return S_ISSOCK(mode) ? FileProblem::isSocket : FileProblem::isDevice;
}

bool folderExists(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// An open of the path refused with `error`: a missing file is told from a missing folder, and
// what a socket or a device without its other side is.
[[noreturn]] void failToOpen(const std::string& path, int error, const std::string& what) {
    FileProblem problem = problemOf(error);
    struct stat status {};
    if (error == ENOENT && !folderExists(path)) {
        problem = FileProblem::noSuchFolder;
    } else if ((error == ENXIO || error == EOPNOTSUPP) && ::stat(path.c_str(), &status) == 0) {
        problem = kindOf(status.st_mode);
    }
    failWith(problem, error, what);
}

int descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

struct stat statusOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        failWithReason("cannot ask the file's status");
    }
    return status;
}

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// O_NONBLOCK keeps the open of a FIFO or a device from waiting for its other side, O_NOCTTY
// keeps a terminal from becoming the program's own.
int openFile(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Refuses anything but a regular file. Returns the file's identity, from the same look at it.
FileIdentity requireRegularFile(int fd) {
    const struct stat status = statusOf(fd);
    if (!S_ISREG(status.st_mode)) {
        throw LineFileError(kindOf(status.st_mode), "not a regular file");
    }
    return identityOf(status);
}

// Lets reads and writes wait again as usual. The file was opened with no status flag but
// O_NONBLOCK, so clearing them all clears just it.
void clearNonBlocking(int fd) {
    if (::fcntl(fd, F_SETFL, 0) != 0) {
        failWithReason("cannot set the file's flags");
    }
}

// Before a file's first read.
void clearNonBlockingOnce(bool& nonBlocking, int fd) {
    if (std::exchange(nonBlocking, false)) {
        clearNonBlocking(fd);
    }
}

// A write that takes only part of the bytes goes on with the rest; the file system reports
// a full disk or an over-size file as a failure of the write that follows.
void writeAll(int fd, std::span<iovec> parts) {
    while (!parts.empty()) {
        const ssize_t count = ::writev(fd, parts.data(), static_cast<int>(parts.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failWithReason("write refused");
        }
        if (count == 0) {
            throw LineFileError("write took no bytes");
        }
        auto written = static_cast<std::size_t>(count);
        while (!parts.empty() && written >= parts.front().iov_len) {
            written -= parts.front().iov_len;
            parts = parts.subspan(1);
        }
        if (!parts.empty()) {
            parts.front().iov_base = static_cast<char*>(parts.front().iov_base) + written;
            parts.front().iov_len -= written;
        }
    }
}

// A scratch file in the folder, made and unlinked at once, so that nothing is left behind on
// any way out of the program.
int scratchIn(std::string folder) {
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    std::string name = folder + "callsieve-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        // What is missing is the folder: the file is new.
        const int error = errno;
        failWith(error == ENOENT ? FileProblem::noSuchFolder : problemOf(error), error,
                 "cannot make a scratch file");
    }
    if (::unlink(name.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        failWith(problemOf(error), error, "cannot unlink the scratch file");
    }
    return fd;
}

} // namespace

SystemFile::~SystemFile() {
    if (handle_ != noHandle) {
        ::close(descriptor(handle_));
    }
}

SystemFile SystemFile::openForReading(const std::string& path) {
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) {
        failToOpen(path, errno, "cannot open for reading");
    }
    SystemFile file(fd);
    file.identity_ = requireRegularFile(fd);
    // A log opened for a member whose lines were found by an earlier scan is never read: it is
    // spared the call that only reads need.
    file.nonBlocking_ = true;
    return file;
}

SystemFile SystemFile::openForWriting(const std::string& path) {
    int fd = openFile(path, O_WRONLY);
    if (fd < 0 && errno == ENOENT) {
        fd = openFile(path, O_WRONLY | O_CREAT);
        // A create refused for want of rights is the folder's refusal; one that finds no
        // such file or folder lacks the folder.
        if (fd < 0 && (errno == EACCES || errno == ENOENT)) {
            failWith(errno == EACCES ? FileProblem::folderNotWritable : FileProblem::noSuchFolder,
                     errno, "cannot create");
        }
    }
    if (fd < 0) {
        failToOpen(path, errno, "cannot open for writing");
    }
    SystemFile file(fd);
    file.identity_ = requireRegularFile(fd);
    clearNonBlocking(fd);
    return file;
}

// The folder that TMPDIR names, as every Unix program takes it, else /tmp.
SystemFile SystemFile::openScratch() {
    const char* folder = std::getenv("TMPDIR");
    return SystemFile(scratchIn(folder != nullptr && *folder != '\0' ? folder : "/tmp"));
}

SystemFile SystemFile::openScratchBeside(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return SystemFile(scratchIn(slash == std::string::npos ? "." : path.substr(0, slash + 1)));
}

SystemFile SystemFile::standardOutput() {
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        failWithReason("cannot use the standard output");
    }
    SystemFile file(fd);
    const struct stat status = statusOf(fd);
    file.identity_ = S_ISREG(status.st_mode) ? identityOf(status) : FileIdentity{};
    return file;
}

std::int64_t SystemFile::writePosition() const {
    const int fd = descriptor(handle_);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND) != 0) {
        return size();
    }
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position < 0 ? 0 : position;
}

void SystemFile::lock() {
    int result = -1;
    do {
        result = ::flock(descriptor(handle_), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK) {
        throw LineFileError(FileProblem::outputInUse, "another writer holds the lock");
    }
    if (result != 0) {
        failWithReason("cannot lock the file");
    }
}

std::size_t SystemFile::read(char* into, std::size_t count) {
    clearNonBlockingOnce(nonBlocking_, descriptor(handle_));
    ssize_t got = -1;
    do {
        got = ::read(descriptor(handle_), into, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        failWithReason("read fault");
    }
    return static_cast<std::size_t>(got);
}

std::size_t SystemFile::readAt(std::int64_t offset, char* into, std::size_t count) {
    clearNonBlockingOnce(nonBlocking_, descriptor(handle_));
    ssize_t got = -1;
    do {
        got = ::pread(descriptor(handle_), into, count, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        failWithReason("read fault");
    }
    return static_cast<std::size_t>(got);
}

void SystemFile::write(std::string_view text, std::string_view lineEnd) {
    iovec parts[2] = {{const_cast<char*>(text.data()), text.size()},
                      {const_cast<char*>(lineEnd.data()), lineEnd.size()}};
    writeAll(descriptor(handle_), parts);
}

void SystemFile::truncate(std::int64_t length) {
    const int fd = descriptor(handle_);
    if (::ftruncate(fd, length) != 0 || ::lseek(fd, length, SEEK_SET) < 0) {
        failWithReason("cannot set the file's length");
    }
}

void SystemFile::moveTo(std::int64_t offset) {
    if (::lseek(descriptor(handle_), static_cast<off_t>(offset), SEEK_SET) < 0) {
        failWithReason("cannot move in the file");
    }
}

std::int64_t SystemFile::size() const {
    return statusOf(descriptor(handle_)).st_size;
}

FileIdentity SystemFile::identity() const {
    if (!identity_) {
        identity_ = identityOf(statusOf(descriptor(handle_)));
    }
    return *identity_;
}

void SystemFile::close() {
    const int fd = descriptor(std::exchange(handle_, noHandle));
    // After EINTR the descriptor is released all the same; it must not be closed again.
    if (::close(fd) != 0 && errno != EINTR) {
        failWithReason("close refused");
    }
}

const char* findByte(const char* begin, std::size_t count, char byte) {
    return static_cast<const char*>(std::memchr(begin, byte, count));
}
