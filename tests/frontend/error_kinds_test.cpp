#include "frontend/error_kinds.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* name;
    FileCause cause;
    const char* heading; // row 1
    const char* advice;  // row 2
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

FileCause cause(FileRole role, FileProblem problem,
                FileOperation operation = FileOperation::opening) {
    FileCause c;
    c.role = role;
    c.name = "x.txt";
    c.operation = operation;
    c.problem = problem;
    return c;
}

class ErrorKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ErrorKinds, HeadTheScreenWithWhatWentWrongAndWhatToDo) {
    const ErrorKind kind = errorKindOf(GetParam().cause);
    EXPECT_EQ(kind.heading, GetParam().heading);
    EXPECT_EQ(kind.advice, GetParam().advice);
}

using enum FileRole;
using enum FileProblem;
using enum FileOperation;

INSTANTIATE_TEST_SUITE_P(
    EachKind, ErrorKinds,
    ::testing::Values(
        KindCase{"MissingLog", cause(log, noSuchFile), "File not found!",
                 "Names are taken from the folder the program started in, unless a path is "
                 "typed."},
        KindCase{"MissingList", cause(list, noSuchFile), "File not found!",
                 "Names are taken from the folder the program started in, unless a path is "
                 "typed."},
        KindCase{"LogNotText", cause(log, notText), "Not a text file!",
                 "Export the log as ADIF, Cabrillo or text from the program that made it."},
        KindCase{"ListNotText", cause(list, notText), "Not a text file!",
                 "Save it as text (CSV or tab-separated) from the program that made it."},
        KindCase{"MissingFolder", cause(output, noSuchFolder), "Folder not found!",
                 "Check the path: unless it is a full path, it starts where the program "
                 "started."},
        KindCase{"NoName", cause(list, noName), "No file name!",
                 "Each question needs the name of a file: an empty answer names none."},
        KindCase{"Wildcard", cause(log, unusableName), "File name not allowed!",
                 "Type one file's whole name, without * or ?."},
        KindCase{"UnshowableName", cause(log, unshowableName), "File name cannot be shown!",
                 "Rename the file with characters of code page 437 only (no euro sign, say)."},
        KindCase{"ReadOnlyOutput", cause(output, notAllowed), "Cannot write the output file!",
                 "The file may not be written: choose another name, or another folder."},
        KindCase{"UnreadableLog", cause(log, notAllowed), "Cannot read the input file!",
                 "The file may not be read: copy it to a folder of your own, or ask for access."},
        KindCase{"FolderNotWritable", cause(output, folderNotWritable),
                 "Cannot write the output file!",
                 "No file may be made in that folder: give the output a folder of your own."},
        KindCase{"ReadOnlyDisk", cause(output, readOnlyDisk), "Cannot write the output file!",
                 "The disk is read-only: give the output a path on another disk."},
        KindCase{"AFolder", cause(list, isFolder), "Not a file!",
                 "The name is a folder's: type the name of a file, with its folder."},
        KindCase{"ADevice", cause(output, isDevice), "Not a file!",
                 "Only ordinary files can be used: a device, a pipe or a socket cannot."},
        KindCase{"APipe", cause(log, isPipe), "Not a file!",
                 "Only ordinary files can be used: a device, a pipe or a socket cannot."},
        KindCase{"ASocket", cause(list, isSocket), "Not a file!",
                 "Only ordinary files can be used: a device, a pipe or a socket cannot."},
        KindCase{"HeldByAnotherProgram", cause(log, inUse), "File in use!",
                 "Another program holds the file open: close it there, then run the job again."},
        KindCase{"TooManyOpenFiles", cause(log, tooManyOpenFiles), "Too many open files!",
                 "Close other programs, then run the job again."},
        KindCase{"NameTooLong", cause(output, nameTooLong), "Name too long!",
                 "Use a shorter name, or move the files to a folder with a shorter path."},
        KindCase{"OutputIsAnInput", cause(output, outputIsInput), "Output file not allowed!",
                 "The output may not be the log or the list: give it a name of its own."},
        KindCase{"LogBecameTheOutput", cause(log, isTheOutput), "Input file replaced!",
                 "Its name now leads to the output: put the file back, then run the job again."},
        KindCase{"OutputOfAnotherRun", cause(output, outputInUse), "Output file in use!",
                 "Another run is writing it: wait for that run to end, or choose another name."},
        KindCase{"DiskFull", cause(output, diskFull, writing), "Disk full!",
                 "Make room on the disk, or give the output a path on another disk."},
        KindCase{"OutputAtTheSizeLimit", cause(output, fileTooLarge, writing),
                 "Output file too large!",
                 "No larger file may be written here: use a shorter list, or a smaller log."},
        KindCase{"ListTooLarge", cause(list, fileTooLarge, reading), "File too large!",
                 "Split the file into files under 2 GB and run a job for each."},
        KindCase{"LongLine", cause(log, lineTooLong, reading), "Line too long!",
                 "Check that the file is text, with a line end after each entry."},
        KindCase{"LongRecord", cause(log, recordTooLong, reading), "Record too long!",
                 "Check that each record of the log ends with <EOR>."},
        KindCase{"PerBandOnAPlainLog", cause(log, noRecords, opening), "Log without records!",
                 "F3 and F4 tell each record's band: export the log as ADIF or Cabrillo."},
        // The program's own scratch file, whatever struck it: the user's files are not to blame.
        KindCase{"ScratchDiskFull", cause(scratch, diskFull, writing), "Temporary file failed!",
                 "Make room in the temporary folder or beside the output, then run the job again."},
        // A reason that only the system can give, by what was being done.
        KindCase{"OutputWriteFault", cause(output, other, writing), "Cannot write the output file!",
                 "The reason is below; the output keeps the lines written before it."},
        KindCase{"OutputCloseRefused", cause(output, other, closing),
                 "Cannot write the output file!",
                 "Its last lines may be lost: check the disk, then run the job again."},
        KindCase{"LogOpenRefused", cause(log, other, opening), "Cannot open the file!",
                 "The reason is below: check the file and its disk."},
        KindCase{"LogReadFault", cause(log, other, reading), "Read error!",
                 "The disk or the file may be damaged: copy the file elsewhere and try again."},
        KindCase{"LogCloseRefused", cause(log, other, closing), "Cannot close the file!",
                 "The reason is below: check the disk, then try again."}),
    [](const auto& info) { return std::string(info.param.name); });

// Every kind fits its row, so that the advice never runs into the cause below it.
TEST(ErrorKindsText, EveryHeadingAndAdviceFitsItsRow) {
    for (const FileRole role : {none, log, list, output, scratch}) {
        for (int problem = 0; problem <= static_cast<int>(noRecords); ++problem) {
            for (const FileOperation operation : {opening, reading, writing, closing}) {
                const ErrorKind kind =
                    errorKindOf(cause(role, static_cast<FileProblem>(problem), operation));
                EXPECT_FALSE(kind.heading.empty());
                EXPECT_LT(kind.heading.size(), 80U) << kind.heading;
                EXPECT_LT(kind.advice.size(), 80U) << kind.advice;
            }
        }
    }
    EXPECT_LT(otherFailure.advice.size(), 80U);
}

} // namespace
