#pragma once

#include "extract/extraction_job.h"
#include "files/line_file.h"

#include <cstddef>
#include <string_view>

// The engine's plain forms, built from its own parts: what the grouped run and the scans are
// held to in the tests.
namespace PerMember {

// Whether the line is a record for the member: its first occurrence put to the match rules.
// The empty member accepts no line.
bool acceptsRecord(std::string_view line, std::string_view member, std::string_view modeFilter);

// The job with one read of the log per member, each by the member scan that the run uses for
// a group of one.
RunCount runExtraction(const ExtractionJob& job, RunObserver* observer,
                       std::size_t logBlockSize = LineFile::defaultBlockSize);

} // namespace PerMember
