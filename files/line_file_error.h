#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Which file failed: one of the job's files (the log, the membership list, the output), the
// scratch file that a run keeps lines in, or none of them.
enum class FileRole { none, log, list, output, scratch };

// What was being done with the file when it failed.
enum class FileOperation { opening, reading, writing, closing };

// Why a file operation failed, in the terms that the user can act on. `other` leaves the
// reason to the system's own words.
enum class FileProblem {
    other,
    noName,         // the name is empty
    unusableName,   // it holds a wildcard or a zero byte
    unshowableName, // it holds characters that the program's code page cannot show
    noSuchFile,
    noSuchFolder,      // a folder on the way to the file is missing, or is no folder
    notAllowed,        // the file may not be read, or written
    folderNotWritable, // no file can be made in the folder
    readOnlyDisk,
    isFolder,
    isDevice,
    isPipe,
    isSocket,
    inUse, // another program holds it open and shares it with no one
    tooManyOpenFiles,
    nameTooLong,
    outputIsInput, // the output would be the log or the list (FileCause::input)
    isTheOutput,   // an input's name has come to lead to the output
    outputInUse,   // another run is writing the output
    diskFull,
    fileTooLarge,  // the output reached the size limit, or the list is over 2 GB
    lineTooLong,   // FileCause::lineNumber
    recordTooLong, // FileCause::lineNumber: the line that the record starts on
    pipeClosed,    // nobody reads the pipe that the output goes to any more
    notText,       // neither text nor UTF-16 text: a spreadsheet, a word processor's file
    noCallColumn,  // a membership list in columns, none of which holds callsigns
    noRecords,     // the log is read as lines, and the job needs its records
};

// What the user is told of a failure: which file, its name as it was given, why, and what the
// message needs beside that.
struct FileCause {
    FileRole role = FileRole::none;
    std::string name;
    FileOperation operation = FileOperation::opening;
    FileProblem problem = FileProblem::other;
    std::string systemReason;        // the system's words, for FileProblem::other
    FileRole input = FileRole::none; // outputIsInput: the input that the output is
    std::uint64_t lineNumber = 0;    // the line over the limit, or the record's (1 = the first)
    std::uint64_t linesWritten = 0;  // the output: its whole lines when it failed

    bool operator==(const FileCause&) const = default;
};

// The one failure of every LineFile and LineWriter operation. It carries its cause from where it
// happened: the system layer sets the problem, NamedFile adds the file's role, name and counts.
class LineFileError : public std::runtime_error {
  public:
    // A failure that the system explains in its own words.
    explicit LineFileError(const std::string& reason) : LineFileError(FileProblem::other, reason) {}
    LineFileError(FileProblem problem, const std::string& reason) : std::runtime_error(reason) {
        cause_.problem = problem;
        cause_.systemReason = reason;
    }

    const FileCause& cause() const { return cause_; }
    FileCause& cause() { return cause_; }

  private:
    FileCause cause_;
};
