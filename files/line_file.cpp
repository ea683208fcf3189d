#include "files/line_file.h"

#include "files/line_ends.h"
#include "files/line_file_error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr std::size_t pageSize = 4096;
// Room before a block for the start of a line that the block goes on with.
constexpr std::size_t lineStartRoom = 8 * pageSize;
static_assert(lineStartRoom >= LineFile::maxLineLength);

std::size_t roundedToPages(std::size_t bytes) {
    return (bytes + pageSize - 1) / pageSize * pageSize;
}

// The first read takes at least the two bytes that tell UTF-16 text.
std::size_t firstReadSize(std::size_t blockSize) {
    return std::max<std::size_t>(blockSize, 2);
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

} // namespace

void LineFile::PageAlignedDelete::operator()(char* bytes) const {
    ::operator delete[](bytes, std::align_val_t{pageSize});
}

LineFile::LineFile(std::size_t blockSize, FileRole role) : NamedFile(role), blockSize_(blockSize) {}

LineFile::~LineFile() = default;

void LineFile::openForReading(std::string_view name, const std::optional<FileIdentity>& output) {
    requireClosed();
    name_ = name;
    described(FileOperation::opening, [&] {
        SystemFile file = SystemFile::openForReading(pathFor(name));
        if (output && file.isHeldForWriting(*output)) {
            throw LineFileError(FileProblem::isTheOutput, "the file to read is the output file");
        }
        if (!buffer_) {
            capacity_ = lineStartRoom + firstReadSize(blockSize_);
            buffer_.reset(
                static_cast<char*>(::operator new[](capacity_, std::align_val_t{pageSize})));
        }
        hold(std::move(file));
        restartReading({});
    });
}

void LineFile::rewind() {
    readFrom({});
}

// A UTF-16 file's positions are ones in its text: it is read again from its start up to there.
void LineFile::readFrom(const LinePosition& position) {
    requireReading();
    if (!utf16_) {
        described(FileOperation::reading, [&] { file_.moveTo(position.offset); });
        restartReading(position);
        return;
    }
    described(FileOperation::reading, [&] { file_.moveTo(0); });
    restartReading({});
    described(FileOperation::reading, [&] {
        while (bytesRead() < position.offset && (next_ < filled_ || fillBuffer())) {
            next_ +=
                std::min(filled_ - next_, static_cast<std::size_t>(position.offset - bytesRead()));
        }
    });
    skipLineFeed_ = position.afterCarriageReturn;
}

void LineFile::restartReading(const LinePosition& position) {
    next_ = 0;
    filled_ = 0;
    dataEnded_ = false;
    skipLineFeed_ = position.afterCarriageReturn;
    filledOffset_ = position.offset;
    utf16_.reset();
}

// Reads the next block behind the unread bytes. False when the data has ended.
bool LineFile::fillBuffer() {
    if (dataEnded_) {
        return false;
    }
    if (capacity_ - filled_ < blockSize_) {
        compactBuffer();
    }
    char* block = buffer_.get() + filled_;
    std::size_t count = readBlock(block);
    const char* mark = findByte(block, count, endOfDataMark);
    if (count == 0 || mark != nullptr) {
        dataEnded_ = true;
        count = mark != nullptr ? static_cast<std::size_t>(mark - block) : 0;
    }
    filled_ += count;
    filledOffset_ += static_cast<std::int64_t>(count);
    return count > 0;
}

// Moves the unread bytes (a partial line or record) to the front, ending on a page boundary
// where the next block is read: the file system copies faster to an aligned destination. The
// buffer grows until as many bytes as are unread, and a block, fit behind them, so that a record
// longer than a line moves only a few times; readMoreBytes bounds it.
void LineFile::compactBuffer() {
    const std::size_t unread = filled_ - next_;
    const std::size_t start = roundedToPages(unread);
    const std::size_t wanted = start + std::max(blockSize_, start);
    if (wanted > capacity_) {
        std::unique_ptr<char[], PageAlignedDelete> grown(
            static_cast<char*>(::operator new[](wanted, std::align_val_t{pageSize})));
        std::memcpy(grown.get() + start - unread, buffer_.get() + next_, unread);
        buffer_ = std::move(grown);
        capacity_ = wanted;
    } else {
        std::memmove(buffer_.get() + start - unread, buffer_.get() + next_, unread);
    }
    next_ = start - unread;
    filled_ = start;
}

// The next block of the file's text: its bytes, or a UTF-16 file's text in UTF-8.
std::size_t LineFile::readBlock(char* block) {
    if (utf16_) {
        return utf16_->read(file_, block, blockSize_, blockSize_);
    }
    if (filledOffset_ != 0) {
        return file_.read(block, blockSize_);
    }
    const std::size_t count = file_.read(block, firstReadSize(blockSize_));
    if (!Utf16Text::startsText(std::string_view(block, count))) {
        return count;
    }
    utf16_.emplace(std::string_view(block, count));
    return utf16_->read(file_, block, blockSize_, blockSize_);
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
            failOnLongLine();
        }
        if (length < unread || !fillBuffer()) {
            return length;
        }
        searched = length;
    }
}

// The line that starts at the next unread byte is over the limit.
void LineFile::failOnLongLine() {
    LineFileError failure(FileProblem::lineTooLong, "line over the length limit");
    failure.cause().lineNumber = lineNumberAt(bytesRead());
    throw failure;
}

// The number of the line that starts at byte `offset`, which only a failure needs: counted
// afresh through the open file (its name may lead to another file by now), after which
// reading stands where it stood. 0 when the file cannot be read again.
std::uint64_t LineFile::lineNumberAt(std::int64_t offset) {
    if (utf16_) {
        return 0; // the offset is one in the text, not in the file's bytes
    }
    try {
        file_.moveTo(0);
        std::vector<char> block(blockSize_);
        std::uint64_t lineEnds = 0;
        bool afterCarriageReturn = false;
        std::int64_t at = 0;
        while (at < offset) {
            const auto wanted = static_cast<std::size_t>(
                std::min(offset - at, static_cast<std::int64_t>(block.size())));
            const std::size_t count = file_.read(block.data(), wanted);
            if (count == 0) {
                break;
            }
            for (std::size_t i = 0; i < count; ++i) {
                const char c = block[i];
                lineEnds += c == carriageReturn || (c == lineFeed && !afterCarriageReturn) ? 1 : 0;
                afterCarriageReturn = c == carriageReturn;
            }
            at += static_cast<std::int64_t>(count);
        }
        file_.moveTo(filledOffset_);
        return at == offset ? lineEnds + 1 : 0;
    } catch (const LineFileError&) {
        return 0;
    }
}

std::string LineFile::readLine() {
    const std::optional<std::string_view> line = nextLine();
    if (!line) {
        LineFileError failure("no line left to read");
        describe(failure, FileOperation::reading);
        throw failure;
    }
    return std::string(*line);
}

std::optional<std::string_view> LineFile::nextLine() {
    return described(FileOperation::reading, [&]() -> std::optional<std::string_view> {
        requireReading();
        if (!hasUnread()) {
            return std::nullopt;
        }
        const std::size_t length = firstLineLength();
        const std::string_view line(buffer_.get() + next_, length);
        next_ += length;
        if (next_ < filled_) {
            skipLineFeed_ = buffer_[next_] == carriageReturn;
            ++next_;
        }
        return line;
    });
}

std::string_view LineFile::readWholeLines() {
    return described(FileOperation::reading, [&] {
        requireReading();
        if (!hasUnread()) {
            throw LineFileError("no line left to read");
        }
        const std::size_t first = firstLineLength();
        const char* begin = buffer_.get() + next_;
        const char* end = buffer_.get() + filled_;
        if (!dataEnded_) {
            end = findLastLineEnd(begin + first, end) + 1;
        }
        end = endBeforeLongLine(begin, end);
        next_ += end - begin;
        return std::string_view(begin, static_cast<std::size_t>(end - begin));
    });
}

std::size_t LineFile::byteOrderMarkAhead() {
    return described(FileOperation::reading, [&] {
        requireReading();
        if (filledOffset_ != static_cast<std::int64_t>(filled_ - next_)) {
            return std::size_t{0}; // something has been read
        }
        while (filled_ - next_ < byteOrderMark.size() && fillBuffer()) {
        }
        return afterByteOrderMark(std::string_view(buffer_.get() + next_, filled_ - next_));
    });
}

// Read apart from the buffer, from the file's first byte and past an end-of-data mark (a
// spreadsheet's header holds one), then reading goes on where it stood. A UTF-16 file's text
// holds zero bytes in every line; a log may hold zero bytes after its first line.
LineFile::ZeroBytes LineFile::zeroBytesAtStart() {
    constexpr std::size_t testedBytes = 4096;
    return described(FileOperation::reading, [&] {
        requireReading();
        if (utf16_) {
            return ZeroBytes::none; // and its text's offsets are no places in the file
        }
        std::string start(testedBytes, '\0');
        file_.moveTo(0);
        start.resize(file_.read(start.data(), start.size()));
        file_.moveTo(filledOffset_);
        const std::size_t zero = start.find('\0');
        if (zero == std::string::npos || Utf16Text::startsText(start)) {
            return ZeroBytes::none;
        }
        return start.find_first_of("\r\n") < zero ? ZeroBytes::afterFirstLine
                                                  : ZeroBytes::inFirstLine;
    });
}

void LineFile::skipByteOrderMark() {
    next_ += byteOrderMarkAhead();
}

bool LineFile::atEnd() {
    return described(FileOperation::reading, [&] {
        requireReading();
        return !hasUnread();
    });
}

std::string_view LineFile::unreadBytes() {
    return described(FileOperation::reading, [&] {
        requireReading();
        if (next_ == filled_) {
            fillBuffer();
        }
        return std::string_view(buffer_.get() + next_, filled_ - next_);
    });
}

std::string_view LineFile::readMoreBytes() {
    return described(FileOperation::reading, [&] {
        requireReading();
        if (filled_ - next_ > maxRecordLength) {
            failOnLongRecord();
        }
        fillBuffer();
        return std::string_view(buffer_.get() + next_, filled_ - next_);
    });
}

void LineFile::failOnLongRecord() {
    LineFileError failure(FileProblem::recordTooLong, "record over the length limit");
    failure.cause().lineNumber = lineNumberAt(bytesRead());
    describe(failure, FileOperation::reading);
    throw failure;
}

void LineFile::failOnContent(FileProblem problem) const {
    LineFileError failure(problem, "unusable contents");
    describe(failure, FileOperation::reading);
    throw failure;
}

void LineFile::takeBytes(std::size_t count) {
    next_ += std::min(count, filled_ - next_);
}

std::int32_t LineFile::sizeInBytes() const {
    const std::int64_t size = fullSizeInBytes();
    if (size > std::numeric_limits<std::int32_t>::max()) {
        LineFileError failure(FileProblem::fileTooLarge, "file size does not fit");
        describe(failure, FileOperation::reading);
        throw failure;
    }
    return static_cast<std::int32_t>(size);
}

std::int64_t LineFile::fullSizeInBytes() const {
    return described(FileOperation::reading, [&] {
        requireOpen();
        return file_.size();
    });
}

void LineFile::requireReading() const {
    requireOpen("not open for reading");
}
