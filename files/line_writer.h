#pragma once

#include "files/file_identity.h"
#include "files/named_file.h"

#include <cstdint>
#include <span>
#include <string_view>

// A file that the output may not be, and which of the job's files it is.
struct InputFile {
    FileIdentity identity;
    FileRole role = FileRole::none;
};

// A text file opened by name and written one line at a time, each ended by a carriage return
// and a line feed. Only regular files open, or new names: a pipe, socket, terminal or other
// device fails at the open, before anything is changed. Every failure is a LineFileError whose
// cause names the file's role, its name as given, what was being done and the lines it holds.
class LineWriter : public NamedFile {
  public:
    // role: which of the job's files it is, for the causes of its failures.
    explicit LineWriter(FileRole role = FileRole::none) : NamedFile(role) {}

    // Opens an existing file, or creates a missing one, and then empties it. Fails, leaving the
    // file as it was, when it is one of the inputs or another LineWriter has it open (in this
    // program or another), which the exclusive lock taken here tells.
    void openForWriting(std::string_view name, std::span<const InputFile> inputs = {});
    // Writes to the program's standard output, whatever it is, as the shell made it: nothing in
    // it is emptied or locked, and its failures name it "standard output". Fails when it is one
    // of the inputs.
    void openStandardOutput(std::span<const InputFile> inputs = {});
    static constexpr std::string_view standardOutputName = "standard output";

    // Writes the text and a carriage return and line feed, handed to the file system in one
    // call before it returns.
    void writeLine(std::string_view text);

  private:
    static void refuseInput(const SystemFile& file, std::span<const InputFile> inputs);
    void cutBackToWholeLines();

    // Where the whole lines written so far end in the file.
    std::int64_t written_ = 0;
};
