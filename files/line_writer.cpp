#include "files/line_writer.h"

#include "files/line_ends.h"

#include <algorithm>

// The file is opened without emptying it, and its identity is taken from the open file, so
// that a name changed between a look at it and the open cannot lead to emptying an input.
void LineWriter::openForWriting(std::string_view name, std::span<const InputFile> inputs) {
    requireClosed();
    name_ = name;
    linesWritten_ = 0;
    described(FileOperation::opening, [&] {
        SystemFile file = SystemFile::openForWriting(pathFor(name));
        refuseInput(file, inputs);
        file.lock();
        file.truncate(0);
        hold(std::move(file));
        written_ = 0;
    });
}

void LineWriter::openStandardOutput(std::span<const InputFile> inputs) {
    requireClosed();
    name_ = standardOutputName;
    linesWritten_ = 0;
    described(FileOperation::opening, [&] {
        SystemFile file = SystemFile::standardOutput();
        refuseInput(file, inputs);
        written_ = file.writePosition();
        hold(std::move(file));
    });
}

void LineWriter::refuseInput(const SystemFile& file, std::span<const InputFile> inputs) {
    const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const InputFile& in) {
        return in.identity == file.identity();
    });
    if (input != inputs.end()) {
        LineFileError failure(FileProblem::outputIsInput,
                              "the output file is one of the input files");
        failure.cause().input = input->role;
        throw failure;
    }
}

// The text and its line end go to the file system together, in one call: no second call per
// line, and a crash between two calls cannot leave a line without its end.
void LineWriter::writeLine(std::string_view text) {
    described(FileOperation::writing, [&] {
        requireOpen("not open for writing");
        static constexpr char lineEnd[] = {carriageReturn, lineFeed};
        try {
            file_.write(text, {lineEnd, sizeof lineEnd});
        } catch (const LineFileError&) {
            cutBackToWholeLines();
            throw;
        }
        written_ += static_cast<std::int64_t>(text.size() + sizeof lineEnd);
        ++linesWritten_;
    });
}

// A refused line (a full disk) leaves no part of itself behind the whole lines. The failure
// of the write is the one reported, whatever becomes of the cut.
void LineWriter::cutBackToWholeLines() {
    try {
        file_.truncate(written_);
    } catch (const LineFileError&) {
    }
}
