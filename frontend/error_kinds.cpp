#include "frontend/error_kinds.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Which files a row is for.
enum class Files { any, inputs, log, output, scratch };

struct KindRow {
    Files files;
    std::optional<FileProblem> problem;     // none: any problem
    std::optional<FileOperation> operation; // none: whatever was being done
    ErrorKind kind;
};

constexpr std::string_view notAFile =
    "Only ordinary files can be used: a device, a pipe or a socket cannot.";

using enum FileProblem;
using enum FileOperation;

// The first row that fits a failure gives its kind; the last rows take every problem that no
// row above names, by what was being done.
constexpr std::array kinds = {
    KindRow{Files::scratch,
            {},
            {},
            {"Temporary file failed!",
             "Make room in the temporary folder or beside the output, then run the job again."}},
    KindRow{
        Files::any,
        noName,
        {},
        {"No file name!", "Each question needs the name of a file: an empty answer names none."}},
    KindRow{Files::any,
            unusableName,
            {},
            {"File name not allowed!", "Type one file's whole name, without * or ?."}},
    KindRow{Files::any,
            unshowableName,
            {},
            {"File name cannot be shown!",
             "Rename the file with characters of code page 437 only (no euro sign, say)."}},
    KindRow{Files::any,
            noSuchFile,
            {},
            {"File not found!",
             "Names are taken from the folder the program started in, unless a path is typed."}},
    KindRow{Files::any,
            noSuchFolder,
            {},
            {"Folder not found!",
             "Check the path: unless it is a full path, it starts where the program started."}},
    KindRow{Files::output,
            notAllowed,
            {},
            {"Cannot write the output file!",
             "The file may not be written: choose another name, or another folder."}},
    KindRow{Files::any,
            notAllowed,
            {},
            {"Cannot read the input file!",
             "The file may not be read: copy it to a folder of your own, or ask for access."}},
    KindRow{Files::any,
            folderNotWritable,
            {},
            {"Cannot write the output file!",
             "No file may be made in that folder: give the output a folder of your own."}},
    KindRow{Files::any,
            readOnlyDisk,
            {},
            {"Cannot write the output file!",
             "The disk is read-only: give the output a path on another disk."}},
    KindRow{Files::any,
            isFolder,
            {},
            {"Not a file!", "The name is a folder's: type the name of a file, with its folder."}},
    KindRow{Files::any, isDevice, {}, {"Not a file!", notAFile}},
    KindRow{Files::any, isPipe, {}, {"Not a file!", notAFile}},
    KindRow{Files::any, isSocket, {}, {"Not a file!", notAFile}},
    KindRow{Files::any,
            inUse,
            {},
            {"File in use!",
             "Another program holds the file open: close it there, then run the job again."}},
    KindRow{Files::any,
            tooManyOpenFiles,
            {},
            {"Too many open files!", "Close other programs, then run the job again."}},
    KindRow{Files::any,
            nameTooLong,
            {},
            {"Name too long!",
             "Use a shorter name, or move the files to a folder with a shorter path."}},
    KindRow{Files::any,
            outputIsInput,
            {},
            {"Output file not allowed!",
             "The output may not be the log or the list: give it a name of its own."}},
    KindRow{Files::any,
            isTheOutput,
            {},
            {"Input file replaced!",
             "Its name now leads to the output: put the file back, then run the job again."}},
    KindRow{Files::any,
            outputInUse,
            {},
            {"Output file in use!",
             "Another run is writing it: wait for that run to end, or choose another name."}},
    KindRow{Files::any,
            diskFull,
            {},
            {"Disk full!", "Make room on the disk, or give the output a path on another disk."}},
    KindRow{Files::output,
            fileTooLarge,
            {},
            {"Output file too large!",
             "No larger file may be written here: use a shorter list, or a smaller log."}},
    KindRow{Files::any,
            fileTooLarge,
            {},
            {"File too large!", "Split the file into files under 2 GB and run a job for each."}},
    KindRow{Files::any,
            lineTooLong,
            {},
            {"Line too long!", "Check that the file is text, with a line end after each entry."}},
    KindRow{Files::log,
            notText,
            {},
            {"Not a text file!",
             "Export the log as ADIF, Cabrillo or text from the program that made it."}},
    KindRow{Files::any,
            notText,
            {},
            {"Not a text file!",
             "Save it as text (CSV or tab-separated) from the program that made it."}},
    KindRow{Files::any,
            noCallColumn,
            {},
            {"No column of calls!",
             "Head the calls' column Call in the first line, or run with --list-as-calls."}},
    KindRow{Files::any,
            recordTooLong,
            {},
            {"Record too long!", "Check that each record of the log ends with <EOR>."}},
    KindRow{Files::inputs,
            noRecords,
            {},
            {"Log without records!",
             "F3 and F4 tell each record's band: export the log as ADIF or Cabrillo."}},
    KindRow{Files::output,
            {},
            closing,
            {"Cannot write the output file!",
             "Its last lines may be lost: check the disk, then run the job again."}},
    KindRow{Files::output,
            {},
            {},
            {"Cannot write the output file!",
             "The reason is below; the output keeps the lines written before it."}},
    KindRow{Files::any,
            {},
            opening,
            {"Cannot open the file!", "The reason is below: check the file and its disk."}},
    KindRow{Files::any,
            {},
            reading,
            {"Read error!",
             "The disk or the file may be damaged: copy the file elsewhere and try again."}},
    KindRow{Files::any,
            {},
            writing,
            {"Write error!", "The reason is below: check the disk, then run the job again."}},
    // Closing, the one operation left.
    KindRow{Files::any,
            {},
            {},
            {"Cannot close the file!", "The reason is below: check the disk, then try again."}},
};

Files filesOf(FileRole role) {
    switch (role) {
    case FileRole::log:
    case FileRole::list:
        return Files::inputs;
    case FileRole::output:
        return Files::output;
    case FileRole::scratch:
        return Files::scratch;
    case FileRole::none:
        break;
    }
    return Files::any;
}

bool fits(const KindRow& row, const FileCause& cause) {
    const bool forLog = row.files == Files::log && cause.role == FileRole::log;
    return (row.files == Files::any || row.files == filesOf(cause.role) || forLog) &&
           (!row.problem || *row.problem == cause.problem) &&
           (!row.operation || *row.operation == cause.operation);
}

} // namespace

ErrorKind errorKindOf(const FileCause& cause) {
    // The last row fits every failure.
    return std::find_if(kinds.begin(), kinds.end(),
                        [&](const KindRow& row) { return fits(row, cause); })
        ->kind;
}
