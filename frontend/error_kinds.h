#pragma once

#include <string_view>

#include "files/line_file_error.h"

// The error screen's first two rows: what went wrong, and what the user can do about it.
struct ErrorKind {
    std::string_view heading;
    std::string_view advice;
};

// The kind of a file's failure, from its problem, the file it struck and what was being done.
ErrorKind errorKindOf(const FileCause& cause);

// A failure that is no file's.
inline constexpr ErrorKind otherFailure{
    "Job stopped by a failure!",
    "The output keeps the lines written before it; run the job again."};
