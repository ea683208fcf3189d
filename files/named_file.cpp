#include "files/named_file.h"

#include "files/file_names.h"

#include <optional>
#include <utility>

void NamedFile::describe(LineFileError& failure, FileOperation operation) const {
    FileCause& cause = failure.cause();
    cause.role = role_;
    cause.name = name_;
    cause.operation = operation;
    cause.linesWritten = linesWritten_;
}

std::string NamedFile::pathFor(std::string_view name) {
    std::optional<std::string> path = usableFileName(name);
    if (!path) {
        throw LineFileError(name.empty() ? FileProblem::noName : FileProblem::unusableName,
                            "not a usable file name");
    }
    return std::move(*path);
}

void NamedFile::hold(SystemFile file) {
    file_ = std::move(file);
    open_ = true;
}

FileIdentity NamedFile::identity() const {
    return described(FileOperation::opening, [&] {
        requireOpen();
        return file_.identity();
    });
}

void NamedFile::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    described(FileOperation::closing, [&] { file_.close(); });
}

void NamedFile::requireOpen(const char* notOpen) const {
    if (!open_) {
        throw LineFileError(notOpen);
    }
}

void NamedFile::requireClosed() const {
    if (open_) {
        throw LineFileError("already open");
    }
}
