#pragma once

#include "files/line_file.h"
#include "logs/record_reader.h"

#include <memory>

// The reader of the open log's records, after its format was told from its first bytes; none
// for a log read as lines. The log reads from its first byte again.
std::unique_ptr<RecordReader> openRecords(LineFile& log);
