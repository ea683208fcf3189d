#include "files/line_file.h"

#include "files/file_names.h"
#include "files/line_ends.h"
#include "files/line_file_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <span>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr std::size_t pageSize = 4096;
// Room before the block for the start of a line that the block goes on with.
constexpr std::size_t keptRoom = 8 * pageSize;
static_assert(keptRoom >= LineFile::maxLineLength);

[[noreturn]] void fail(const std::string& what) {
    throw LineFileError(what);
}

[[noreturn]] void failWithReason(const std::string& what) {
    fail(what + ": " + std::strerror(errno));
}

std::string pathFor(std::string_view name) {
    std::optional<std::string> path = usableFileName(name);
    if (!path) {
        fail("not a usable file name");
    }
    return std::move(*path);
}

int openFile(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct stat statusOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        failWithReason("cannot ask the file's status");
    }
    return status;
}

// The end of the longest start of [begin, end) that holds no line over the limit; [begin, end)
// ends at a line end or at the data end.
const char* endBeforeLongLine(const char* begin, const char* end) {
    const char* lineStart = begin;
    while (static_cast<std::size_t>(end - lineStart) > LineFile::maxLineLength) {
        const char* lastEnd = findLastLineEnd(lineStart, lineStart + LineFile::maxLineLength + 1);
        if (lastEnd == nullptr) {
            return lineStart;
        }
        lineStart = lastEnd + 1;
    }
    return end;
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
            fail("write took no bytes");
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

} // namespace

void LineFile::PageAlignedDelete::operator()(char* bytes) const {
    ::operator delete[](bytes, std::align_val_t{pageSize});
}

LineFile::LineFile(std::size_t blockSize) : blockSize_(blockSize) {}

LineFile::~LineFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void LineFile::openForReading(std::string_view name) {
    requireClosed();
    if (!buffer_) {
        buffer_.reset(static_cast<char*>(
            ::operator new[](keptRoom + blockSize_, std::align_val_t{pageSize})));
    }
    const int fd = openFile(pathFor(name), O_RDONLY);
    if (fd < 0) {
        failWithReason("cannot open for reading");
    }
    // open() accepts a directory for reading; reading its first block fails (EISDIR), which
    // fails the open, so that no extra call per open is needed to refuse it.
    startReading(fd);
}

void LineFile::startReading(int fd) {
    fd_ = fd;
    mode_ = Mode::reading;
    next_ = 0;
    filled_ = 0;
    dataEnded_ = false;
    skipLineFeed_ = false;
    try {
        fillBuffer();
    } catch (const LineFileError&) {
        close();
        throw;
    }
}

void LineFile::openForWriting(std::string_view name) {
    requireClosed();
    const std::string path = pathFor(name);
    int fd = openFile(path, O_WRONLY);
    if (fd < 0 && errno == ENOENT) {
        fd = openFile(path, O_WRONLY | O_CREAT);
    }
    if (fd < 0) {
        failWithReason("cannot open for writing");
    }
    if (::ftruncate(fd, 0) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        failWithReason("cannot empty the file");
    }
    fd_ = fd;
    mode_ = Mode::writing;
    written_ = 0;
}

// Reads the next block behind the unread bytes. False when the data has ended.
bool LineFile::fillBuffer() {
    if (dataEnded_) {
        return false;
    }
    // The unread bytes (a partial line) go right before the block, so that every read starts
    // on a page boundary: the file system copies faster to an aligned destination.
    const std::size_t unread = filled_ - next_;
    std::memmove(buffer_.get() + keptRoom - unread, buffer_.get() + next_, unread);
    next_ = keptRoom - unread;
    filled_ = keptRoom;
    char* block = buffer_.get() + filled_;
    ssize_t count = -1;
    do {
        count = ::read(fd_, block, blockSize_);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        failWithReason("read fault");
    }
    const auto* mark = static_cast<const char*>(std::memchr(block, endOfDataMark, count));
    if (count == 0 || mark != nullptr) {
        dataEnded_ = true;
        count = mark != nullptr ? mark - block : 0;
    }
    filled_ += count;
    return count > 0;
}

// Makes sure the next unread byte is in the buffer, if there is one; skips the line feed that
// completes a carriage return's line end.
bool LineFile::hasUnread() {
    for (;;) {
        if (next_ == filled_ && !fillBuffer()) {
            return false;
        }
        if (!skipLineFeed_) {
            return true;
        }
        skipLineFeed_ = false;
        if (buffer_[next_] == lineFeed) {
            ++next_;
        }
    }
}

// The length of the line that starts at the next unread byte, reading on until its line end
// or the data end is in the buffer. Fails when it is over the limit.
std::size_t LineFile::firstLineLength() {
    std::size_t searched = 0;
    for (;;) {
        const char* line = buffer_.get() + next_;
        const std::size_t unread = filled_ - next_;
        const std::size_t length = findLineEnd(line + searched, line + unread) - line;
        if (length > maxLineLength) {
            fail("line over the length limit");
        }
        if (length < unread || !fillBuffer()) {
            return length;
        }
        searched = length;
    }
}

std::string LineFile::readLine() {
    requireMode(Mode::reading);
    if (!hasUnread()) {
        fail("no line left to read");
    }
    const std::size_t length = firstLineLength();
    std::string line(buffer_.get() + next_, length);
    next_ += length;
    if (next_ < filled_) {
        skipLineFeed_ = buffer_[next_] == carriageReturn;
        ++next_;
    }
    return line;
}

std::string_view LineFile::readWholeLines() {
    requireMode(Mode::reading);
    if (!hasUnread()) {
        fail("no line left to read");
    }
    const std::size_t first = firstLineLength();
    const char* begin = buffer_.get() + next_;
    const char* end = buffer_.get() + filled_;
    if (!dataEnded_) {
        end = findLastLineEnd(begin + first, end) + 1;
    }
    end = endBeforeLongLine(begin, end);
    next_ += end - begin;
    return {begin, static_cast<std::size_t>(end - begin)};
}

bool LineFile::atEnd() {
    requireMode(Mode::reading);
    return !hasUnread();
}

std::int32_t LineFile::sizeInBytes() const {
    requireOpen();
    const off_t size = statusOf(fd_).st_size;
    if (size > std::numeric_limits<std::int32_t>::max()) {
        fail("file size does not fit");
    }
    return static_cast<std::int32_t>(size);
}

FileIdentity LineFile::identity() const {
    requireOpen();
    const struct stat status = statusOf(fd_);
    return {status.st_dev, status.st_ino};
}

// The text and its line end go to the file system together, in one call: no second call per
// line, and a crash between two calls cannot leave a line without its end.
void LineFile::writeLine(std::string_view text) {
    requireMode(Mode::writing);
    static constexpr char lineEnd[] = {carriageReturn, lineFeed};
    iovec parts[2] = {{const_cast<char*>(text.data()), text.size()},
                      {const_cast<char*>(lineEnd), sizeof lineEnd}};
    try {
        writeAll(fd_, parts);
    } catch (const LineFileError&) {
        // A refused line (a full disk) leaves no part of itself behind the whole lines.
        const bool cutBack =
            ::ftruncate(fd_, written_) == 0 && ::lseek(fd_, written_, SEEK_SET) >= 0;
        static_cast<void>(cutBack);
        throw;
    }
    written_ += static_cast<off_t>(text.size() + sizeof lineEnd);
}

void LineFile::close() {
    if (mode_ == Mode::closed) {
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    mode_ = Mode::closed;
    // After EINTR the descriptor is released all the same; it must not be closed again.
    if (::close(fd) != 0 && errno != EINTR) {
        failWithReason("close refused");
    }
}

void LineFile::requireMode(Mode wanted) const {
    if (mode_ != wanted) {
        fail(wanted == Mode::reading ? "not open for reading" : "not open for writing");
    }
}

void LineFile::requireOpen() const {
    if (mode_ == Mode::closed) {
        fail("not open");
    }
}

void LineFile::requireClosed() const {
    if (mode_ != Mode::closed) {
        fail("already open");
    }
}
