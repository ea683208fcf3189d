#pragma once

#include "files/file_identity.h"
#include "files/line_file_error.h"
#include "files/system_file.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a reader and a writer of lines share: the open file, which of the job's files it is and
// its name as given, which every failure's cause carries, with the lines written so far. The
// destructor closes the file and ignores any failure.
class NamedFile {
  public:
    NamedFile(const NamedFile&) = delete;
    NamedFile& operator=(const NamedFile&) = delete;

    // Which file is open.
    FileIdentity identity() const;
    // Releases the file; does nothing when it is not open.
    void close();

  protected:
    explicit NamedFile(FileRole role) : role_(role) {}
    ~NamedFile() = default;

    // Runs one operation; a failure leaves it with this file's part of the cause.
    template <typename Operation>
    auto described(FileOperation operation, Operation work) const -> decltype(work()) {
        try {
            return work();
        } catch (LineFileError& failure) {
            describe(failure, operation);
            throw;
        }
    }
    // Gives a failure this file's part of the cause.
    void describe(LineFileError& failure, FileOperation operation) const;

    // The path of a name given to an open; fails for a name that no file can have.
    static std::string pathFor(std::string_view name);
    // Holds `file` as the open one.
    void hold(SystemFile file);
    // Fails with `notOpen` when no file is open.
    void requireOpen(const char* notOpen = "not open") const;
    void requireClosed() const;

    SystemFile file_;
    std::string name_; // as given to the open
    // Whole lines written, which a writer counts and every failure tells.
    std::uint64_t linesWritten_ = 0;

  private:
    FileRole role_;
    bool open_ = false;
};
