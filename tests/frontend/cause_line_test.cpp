#include "frontend/cause_line.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct CauseCase {
    const char* name;
    FileCause cause;
    std::string line;
};

void PrintTo(const CauseCase& c, std::ostream* out) {
    *out << c.name;
}

FileCause cause(FileRole role, const char* name, FileOperation operation, FileProblem problem) {
    FileCause c;
    c.role = role;
    c.name = name;
    c.operation = operation;
    c.problem = problem;
    return c;
}

FileCause opening(FileRole role, const char* name, FileProblem problem) {
    return cause(role, name, FileOperation::opening, problem);
}

FileCause writing(std::uint64_t linesWritten, FileProblem problem) {
    FileCause c = cause(FileRole::output, "out.txt", FileOperation::writing, problem);
    c.linesWritten = linesWritten;
    return c;
}

FileCause writeFault(std::uint64_t linesWritten, const char* reason) {
    FileCause c = writing(linesWritten, FileProblem::other);
    c.systemReason = reason;
    return c;
}

FileCause outputIs(FileRole input, const char* name) {
    FileCause c = opening(FileRole::output, name, FileProblem::outputIsInput);
    c.input = input;
    return c;
}

FileCause longLine(FileRole role, const char* name, std::uint64_t lineNumber) {
    FileCause c = cause(role, name, FileOperation::reading, FileProblem::lineTooLong);
    c.lineNumber = lineNumber;
    return c;
}

FileCause longRecord(std::uint64_t lineNumber) {
    FileCause c = longLine(FileRole::log, "log.adi", lineNumber);
    c.problem = FileProblem::recordTooLong;
    return c;
}

// A file of the program's own, which has no name for the user.
FileCause scratchFile(const char* reason) {
    FileCause c = cause(FileRole::scratch, "", FileOperation::reading, FileProblem::other);
    c.systemReason = reason;
    return c;
}

FileCause system(FileRole role, FileOperation operation, const char* reason) {
    FileCause c = cause(role, "x.txt", operation, FileProblem::other);
    c.systemReason = reason;
    return c;
}

class CauseLine : public ::testing::TestWithParam<CauseCase> {};

TEST_P(CauseLine, SaysWhichFileFailedAndWhy) {
    EXPECT_EQ(causeLine(GetParam().cause), GetParam().line);
}

using enum FileRole;
using enum FileProblem;

INSTANTIATE_TEST_SUITE_P(
    EachKind, CauseLine,
    ::testing::Values(
        CauseCase{"MissingLog", opening(log, "nosuch.txt", noSuchFile),
                  "Cannot open the log file nosuch.txt: there is no such file."},
        CauseCase{"MissingList", opening(list, "members.txt", noSuchFile),
                  "Cannot open the membership list members.txt: there is no such file."},
        CauseCase{"MissingFolder", opening(log, "old/log.txt", noSuchFolder),
                  "Cannot open the log file old/log.txt: there is no such folder."},
        CauseCase{"OutputInAMissingFolder", opening(output, "new/out.txt", noSuchFolder),
                  "Cannot write the output file new/out.txt: there is no such folder."},
        CauseCase{"FolderNotWritable", opening(output, "out.txt", folderNotWritable),
                  "Cannot write the output file out.txt: the folder cannot be written."},
        CauseCase{"ReadOnlyOutput", opening(output, "out.txt", notAllowed),
                  "Cannot write the output file out.txt: it may not be written."},
        CauseCase{"UnreadableLog", opening(log, "log.txt", notAllowed),
                  "Cannot open the log file log.txt: it may not be read."},
        CauseCase{"ReadOnlyDisk", opening(output, "A:\\out.txt", readOnlyDisk),
                  "Cannot write the output file A:\\out.txt: the disk is read-only."},
        CauseCase{"AFolder", opening(list, "lists", isFolder),
                  "Cannot open the membership list lists: it is a folder."},
        CauseCase{"ADevice", opening(log, "/dev/null", isDevice),
                  "Cannot open the log file /dev/null: it is a device, not a file."},
        CauseCase{"APipe", opening(list, "fifo", isPipe),
                  "Cannot open the membership list fifo: it is a pipe, not a file."},
        CauseCase{"ASocket", opening(output, "sock", isSocket),
                  "Cannot write the output file sock: it is a socket, not a file."},
        CauseCase{"HeldByAnotherProgram", opening(log, "log.txt", inUse),
                  "Cannot open the log file log.txt: another program has it open."},
        CauseCase{"TooManyOpenFiles", opening(log, "log.txt", tooManyOpenFiles),
                  "Cannot open the log file log.txt: too many files are open."},
        CauseCase{"NameTooLong", opening(list, "l.txt", nameTooLong),
                  "Cannot open the membership list l.txt: the name is too long."},
        CauseCase{"NoName", opening(log, "", noName), "No name was given for the log file."},
        CauseCase{"Wildcard", opening(output, "*.out", unusableName),
                  "The name *.out cannot be used for the output file: a name may not hold * or ?."},
        CauseCase{"UnshowableName", opening(log, "C:\\Logs\\?.adi", unshowableName),
                  "The name C:\\Logs\\?.adi cannot be used for the log file: it holds characters "
                  "that the program cannot show, and the disk keeps no short name for it."},
        CauseCase{"OutputIsTheLog", outputIs(log, "log.txt"),
                  "The output file log.txt is the log itself; choose another name."},
        CauseCase{"OutputIsTheList", outputIs(list, "members.txt"),
                  "The output file members.txt is the membership list itself; choose another "
                  "name."},
        CauseCase{"OutputOfAnotherRun", opening(output, "out.txt", outputInUse),
                  "The output file out.txt is being written by another run."},
        CauseCase{"LogBecameTheOutput", opening(log, "log.txt", isTheOutput),
                  "Cannot open the log file log.txt: it has become the output file."},
        CauseCase{"DiskFull", writing(1234, diskFull),
                  "The disk is full: out.txt holds the 1,234 lines written before."},
        CauseCase{"DiskFullAfterOneLine", writing(1, diskFull),
                  "The disk is full: out.txt holds the 1 line written before."},
        CauseCase{"DiskFullAtTheFirstLine", writing(0, diskFull),
                  "The disk is full: out.txt is empty."},
        CauseCase{"DiskFullAtTheOpen", opening(output, "out.txt", diskFull),
                  "Cannot write the output file out.txt: the disk is full."},
        CauseCase{"OutputAtTheSizeLimit", writing(2, fileTooLarge),
                  "The output file out.txt has reached the largest size allowed: it holds the 2 "
                  "lines written before."},
        CauseCase{"ListTooLarge", cause(list, "huge.txt", FileOperation::reading, fileTooLarge),
                  "The membership list huge.txt is larger than 2,147,483,647 bytes."},
        CauseCase{"LongLogLine", longLine(log, "log.txt", 17),
                  "Line 17 of log.txt is longer than 32,750 bytes."},
        CauseCase{"LongListLine", longLine(list, "members.txt", 12345),
                  "Line 12,345 of members.txt is longer than 32,750 bytes."},
        CauseCase{"LongAdifRecord", longRecord(17),
                  "The record on line 17 of log.adi is longer than 1,048,576 bytes."},
        CauseCase{"PerBandOnAPlainLog",
                  cause(log, "log.txt", FileOperation::opening, FileProblem::noRecords),
                  "The log file log.txt is read as plain text: a record on each band needs an "
                  "ADIF or Cabrillo log."},
        CauseCase{"ScratchFile", scratchFile("the file ended early"),
                  "Cannot read a temporary file: the file ended early."},
        CauseCase{"LongLineOfAnUnknownNumber", longLine(log, "log.txt", 0),
                  "A line of log.txt is longer than 32,750 bytes."},
        CauseCase{"ReadFault", system(log, FileOperation::reading, "Input/output error"),
                  "Cannot read the log file x.txt: Input/output error."},
        CauseCase{"WriteFault", writeFault(3, "Input/output error"),
                  "Cannot write the output file out.txt: Input/output error; it holds the 3 "
                  "lines written before."},
        CauseCase{"CloseRefused", system(output, FileOperation::closing, "system error 5"),
                  "Cannot close the output file x.txt: system error 5."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
