#pragma once

#include <string>

#include "files/line_file_error.h"

// The line below the error screen's two lines: which file failed and why, in the user's words.
std::string causeLine(const FileCause& cause);

// Why the file failed, as that line says it after the file: "the disk is full".
std::string causeReason(const FileCause& cause);
