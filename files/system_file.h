#pragma once

#include "files/file_identity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// One open file of the operating system, the calls that LineFile and LineWriter make on it. Only
// regular files are opened: a pipe, socket, terminal or other device is refused at the open, before
// anything is read from it or written to it, so that no open and no read waits for another
// program. Every failure is a LineFileError. There is one implementation per platform.
class SystemFile {
  public:
    SystemFile() = default;
    // Closes the file, ignoring any failure.
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept
        : handle_(std::exchange(other.handle_, noHandle)), identity_(other.identity_),
          writtenByNone_(other.writtenByNone_), nonBlocking_(other.nonBlocking_) {}
    // The other closes what this held.
    SystemFile& operator=(SystemFile&& other) noexcept {
        std::swap(handle_, other.handle_);
        std::swap(identity_, other.identity_);
        std::swap(writtenByNone_, other.writtenByNone_);
        std::swap(nonBlocking_, other.nonBlocking_);
        return *this;
    }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // An existing regular file, at its first byte; other programs may read and write it
    // meanwhile. Nothing waits for another program: the first read makes the file's reads wait
    // for the file system as usual.
    static SystemFile openForReading(const std::string& path);
    // An existing regular file, or a new empty one when none of that name exists; nothing in
    // it is changed.
    static SystemFile openForWriting(const std::string& path);
    // A new, empty file in the system's folder for temporary files, for reading and writing,
    // that no other program finds by name; it is removed when it is closed.
    static SystemFile openScratch();
    // The program's standard output, whatever it is (a file, a pipe, a terminal, a device), on
    // a handle of its own; nothing in it is changed. Its identity is the file's when it is a
    // file, else one that no file has.
    static SystemFile standardOutput();
    // Where the next write goes: the end of a file open for appending, else the position; 0 for
    // a file that has no position (a pipe, a terminal).
    std::int64_t writePosition() const;
    // The same in the folder that holds the file at `path` (as handed to the file system).
    static SystemFile openScratchBeside(const std::string& path);

    // The exclusive lock that every LineWriter takes: fails at once, changing
    // nothing, when another open file holds it. Released by the close.
    void lock();

    // Up to count bytes from the position on; 0 at the end of the file.
    std::size_t read(char* into, std::size_t count);
    // Up to count bytes from `offset` on; 0 at the end of the file. Where the position stands
    // afterwards differs by platform: a file that is read this way is written no more.
    std::size_t readAt(std::int64_t offset, char* into, std::size_t count);
    // The text and then the line end, handed to the file system in one call (and more only
    // when it takes part of them).
    void write(std::string_view text, std::string_view lineEnd);
    // Sets the length of the file and moves the position there.
    void truncate(std::int64_t length);
    // Moves the position to `offset` bytes after the first.
    void moveTo(std::int64_t offset);

    std::int64_t size() const;
    // Which file is open; asked of the open file, once.
    FileIdentity identity() const;
    // Whether this file, opened for reading, is the file of `written`, which the program holds
    // open for writing. Where the open itself tells that no handle had the file open for
    // writing, that answers it without asking the identity.
    bool isHeldForWriting(const FileIdentity& written) const {
        return !writtenByNone_ && identity() == written;
    }

    // Releases the file; it is released also when the file system reports a failure.
    void close();

  private:
    explicit SystemFile(std::intptr_t handle) : handle_(handle) {}

    static constexpr std::intptr_t noHandle = -1;
    std::intptr_t handle_ = noHandle; // the descriptor (Unix) or the HANDLE (Windows)
    mutable std::optional<FileIdentity> identity_;
    bool writtenByNone_ = false; // no handle had the file open for writing at the open
    bool nonBlocking_ = false;   // reads do not wait yet (Unix)
};

// The first `byte` in [begin, begin + count), or nullptr when there is none: what the C
// library's memchr gives, which some platforms' C libraries search one byte at a time.
const char* findByte(const char* begin, std::size_t count, char byte);
