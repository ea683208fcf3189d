#pragma once

#include "files/named_file.h"
#include "files/utf16_text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Where reading stands between two lines, to go on from there again: the bytes before the next
// line, and whether the last line ended in a carriage return whose line feed, when it follows,
// is still to be passed over.
struct LinePosition {
    std::int64_t offset = 0;
    bool afterCarriageReturn = false;
};

// A text file opened by name and read one line at a time. Lines are byte strings; a carriage
// return, a line feed, or the two together end a line; byte 26 ends the data. Only regular
// files open: a pipe, socket, terminal or other device fails at the open, before anything is
// read. Every failure is a LineFileError whose cause names the file's role, its name as given
// and what was being done; a line over the limit is told by its number.
class LineFile : public NamedFile {
  public:
    static constexpr std::size_t defaultBlockSize = std::size_t{64} * 1024;
    static constexpr std::size_t maxLineLength = 32750;
    // A run of lines read as one record (an ADIF header or record) may be longer.
    static constexpr std::size_t maxRecordLength = std::size_t{1} << 20;

    // blockSize: bytes asked of the file system per read (tests use small blocks); role: which
    // of the job's files it is, for the causes of its failures.
    explicit LineFile(std::size_t blockSize = defaultBlockSize, FileRole role = FileRole::none);
    ~LineFile();

    // Opens an existing file at its first byte. Fails, leaving it closed, when the file opened
    // is `output` (the output of the run, open for writing, to which the name may have come to
    // lead): a run never reads what it writes. Nothing is read before the first call that needs a
    // byte: a handle that is only opened costs no read.
    void openForReading(std::string_view name,
                        const std::optional<FileIdentity>& output = std::nullopt);

    // The next line without its line end. Fails when no line is left or it is over the limit.
    std::string readLine();
    // The same line as a view, valid until the next operation on this file; nothing when no
    // line is left.
    std::optional<std::string_view> nextLine();
    // The next unread bytes up to a line end or the data end: one or more whole lines, their
    // line ends included, exactly as in the file (a carriage return may end one call and its
    // line feed begin the next). It stops before a line over the limit, so that the call that
    // reaches that line fails as readLine would. Fails when no line is left. The view is valid
    // until the next operation on this file.
    std::string_view readWholeLines();
    // True when no byte is left before the end of the file or the end-of-data mark.
    bool atEnd();
    // The length of the UTF-8 byte-order mark that the file begins with, while nothing has been
    // read; 0 otherwise. The mark is no part of the first line's text. Consumes nothing.
    std::size_t byteOrderMarkAhead();
    // Where the file's first 4 KiB hold a zero byte, which no text does, unless it starts with a
    // UTF-16 mark: in the first line (every spreadsheet and word processor file), after it, or
    // nowhere. Consumes nothing.
    enum class ZeroBytes { none, afterFirstLine, inFirstLine };
    ZeroBytes zeroBytesAtStart();
    // Passes over that mark, when there is one, so that the first line read starts after it.
    void skipByteOrderMark();

    // Reading bytes as they are, for logs read as records rather than lines. The unread bytes
    // up to the data end, reading the next block first when none is left; empty once the data
    // has ended. The view is valid until the next operation on this file.
    std::string_view unreadBytes();
    // The unread bytes with the next block read behind them: no more than before once the
    // data has ended. Fails when over maxRecordLength bytes are left unread: the buffer holds
    // one record and a block.
    std::string_view readMoreBytes();
    // Takes the first `count` of the unread bytes.
    void takeBytes(std::size_t count);
    // Fails for the record (a run of lines read as one) that starts at the next unread byte,
    // which is over maxRecordLength bytes: the failure tells the line it starts on.
    [[noreturn]] void failOnLongRecord();
    // Fails for what the file holds, which its reader found wanting: the failure carries the
    // file's part of the cause.
    [[noreturn]] void failOnContent(FileProblem problem) const;
    // Reading starts again at the first byte, as after the open, without opening the file again.
    void rewind();
    // Where reading stands now, between two lines; readFrom goes on from there, also after the
    // rest of the file has been read.
    LinePosition linePosition() const { return {bytesRead(), skipLineFeed_}; }
    void readFrom(const LinePosition& position);

    // The size of the whole file, whatever has been read; fails when it does not fit.
    std::int32_t sizeInBytes() const;
    // The size of the whole file, however large.
    std::int64_t fullSizeInBytes() const;
    // How far reading has come: the bytes of the file before the next unread one (of its text,
    // for a UTF-16 file).
    std::int64_t bytesRead() const {
        return filledOffset_ - static_cast<std::int64_t>(filled_ - next_);
    }
    // The part of the file read, in its own bytes, beside its size: bytesRead, but for a UTF-16
    // file the bytes taken from the file so far, which its text runs behind by a block at most.
    std::int64_t fileBytesRead() const { return utf16_ ? utf16_->bytesTaken() : bytesRead(); }

  private:
    [[noreturn]] void failOnLongLine();
    std::uint64_t lineNumberAt(std::int64_t offset);
    void requireReading() const;
    void restartReading(const LinePosition& position);
    bool fillBuffer();
    void compactBuffer();
    std::size_t readBlock(char* block);
    bool hasUnread();
    std::size_t firstLineLength();

    std::size_t blockSize_;
    // The unread bytes are [next_, filled_) of capacity_ bytes; a partial line is
    // moved to the front when no block fits behind it, so one line is always contiguous.
    struct PageAlignedDelete {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char[], PageAlignedDelete> buffer_;
    std::size_t capacity_ = 0;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool dataEnded_ = false;    // end of file or end-of-data mark reached: no more reads
    bool skipLineFeed_ = false; // a line ended in a carriage return: a line feed next is its pair
    std::int64_t filledOffset_ = 0; // where in the file the byte after the buffered ones stands
    // A UTF-16 file's text, which the buffer holds as UTF-8; its offsets are the text's.
    std::optional<Utf16Text> utf16_;
};
