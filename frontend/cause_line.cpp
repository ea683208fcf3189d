#include "frontend/cause_line.h"

#include <cctype>
#include <cstdint>
#include <string_view>

#include "console/number_format.h"
#include "files/line_file.h"

namespace {

std::string_view roleWords(FileRole role) {
    switch (role) {
    case FileRole::log:
        return "the log file";
    case FileRole::list:
        return "the membership list";
    case FileRole::output:
        return "the output file";
    case FileRole::none:
    case FileRole::scratch:
        break;
    }
    return "the file";
}

// An input as the output may turn out to be it.
std::string_view inputWords(FileRole role) {
    return role == FileRole::list ? "the membership list" : "the log";
}

std::string capitalised(std::string_view words) {
    std::string text(words);
    if (!text.empty()) {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    return text;
}

// What was being done, as the verb of "Cannot ... the file": an output is written from its open.
std::string_view verbOf(const FileCause& cause) {
    switch (cause.operation) {
    case FileOperation::opening:
        return cause.role == FileRole::output ? "write" : "open";
    case FileOperation::reading:
        return "read";
    case FileOperation::writing:
        return "write";
    case FileOperation::closing:
        break;
    }
    return "close";
}

// What the output (named by subject) holds after a failed write.
std::string outputHolds(const FileCause& cause, const std::string& subject) {
    if (cause.linesWritten == 0) {
        return subject + " is empty";
    }
    return subject + " holds the " + groupedDigits(cause.linesWritten) +
           (cause.linesWritten == 1 ? " line" : " lines") + " written before";
}

} // namespace

std::string causeReason(const FileCause& cause) {
    switch (cause.problem) {
    case FileProblem::noSuchFile:
        return "there is no such file";
    case FileProblem::noSuchFolder:
        return "there is no such folder";
    case FileProblem::notAllowed:
        return cause.role == FileRole::output ? "it may not be written" : "it may not be read";
    case FileProblem::folderNotWritable:
        return "the folder cannot be written";
    case FileProblem::readOnlyDisk:
        return "the disk is read-only";
    case FileProblem::isFolder:
        return "it is a folder";
    case FileProblem::isDevice:
        return "it is a device, not a file";
    case FileProblem::isPipe:
        return "it is a pipe, not a file";
    case FileProblem::isSocket:
        return "it is a socket, not a file";
    case FileProblem::inUse:
        return "another program has it open";
    case FileProblem::tooManyOpenFiles:
        return "too many files are open";
    case FileProblem::nameTooLong:
        return "the name is too long";
    case FileProblem::diskFull:
        return "the disk is full";
    case FileProblem::isTheOutput:
        return "it has become the output file";
    case FileProblem::pipeClosed:
        return "nobody reads the pipe any more";
    case FileProblem::notText:
        return "it is not a text file";
    case FileProblem::noCallColumn:
        return "its lines have columns, but no column holds callsigns";
    default:
        return cause.systemReason;
    }
}

std::string causeLine(const FileCause& cause) {
    const std::string role(roleWords(cause.role));
    if (cause.role == FileRole::scratch) {
        return "Cannot " + std::string(verbOf(cause)) + " a temporary file: " + causeReason(cause) +
               ".";
    }
    switch (cause.problem) {
    case FileProblem::noName:
        return "No name was given for " + role + ".";
    case FileProblem::unusableName:
        return "The name " + cause.name + " cannot be used for " + role +
               ": a name may not hold * or ?.";
    case FileProblem::unshowableName:
        return "The name " + cause.name + " cannot be used for " + role +
               ": it holds characters that the program cannot show, and the disk keeps no short "
               "name for it.";
    case FileProblem::outputIsInput:
        return "The output file " + cause.name + " is " + std::string(inputWords(cause.input)) +
               " itself; choose another name.";
    case FileProblem::outputInUse:
        return "The output file " + cause.name + " is being written by another run.";
    case FileProblem::recordTooLong:
        return (cause.lineNumber == 0 ? "A record of " + cause.name
                                      : "The record on line " + groupedDigits(cause.lineNumber) +
                                            " of " + cause.name) +
               " is longer than " + groupedDigits(LineFile::maxRecordLength) + " bytes.";
    case FileProblem::noRecords:
        return "The log file " + cause.name +
               " is read as plain text: a record on each band needs an ADIF or Cabrillo log.";
    case FileProblem::lineTooLong:
        return (cause.lineNumber == 0 ? "A line" : "Line " + groupedDigits(cause.lineNumber)) +
               " of " + cause.name + " is longer than " + groupedDigits(LineFile::maxLineLength) +
               " bytes.";
    case FileProblem::diskFull:
        if (cause.operation == FileOperation::writing) {
            return "The disk is full: " + outputHolds(cause, cause.name) + ".";
        }
        break;
    case FileProblem::fileTooLarge:
        if (cause.operation == FileOperation::writing) {
            return capitalised(role) + " " + cause.name +
                   " has reached the largest size allowed: " + outputHolds(cause, "it") + ".";
        }
        return capitalised(role) + " " + cause.name + " is larger than 2,147,483,647 bytes.";
    default:
        break;
    }
    std::string line = "Cannot " + std::string(verbOf(cause)) + " " + role + " " + cause.name +
                       ": " + causeReason(cause);
    if (cause.operation == FileOperation::writing) {
        line += "; " + outputHolds(cause, "it");
    }
    return line + ".";
}
