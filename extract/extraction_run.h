#pragma once

#include "extract/extraction_job.h"
#include "files/line_file.h"

#include <cstddef>

// How the run groups the members of the list for its scans of the log. Whatever the limits,
// the run writes the same output and makes the same reports; they bound the time between two
// reports and the memory that a group takes.
struct ScanLimits {
    std::size_t groupMembers = 1 << 17;   // the most members that one scan serves
    std::size_t memberBytes = 8 << 20;    // the most bytes of member texts read ahead
    std::size_t keptLineBytes = 32 << 20; // kept lines in memory for the replay
    std::size_t logBlockSize = LineFile::defaultBlockSize;
};

// The job: walks the membership list and, for each member, opens the log afresh and copies
// every line that the match rules accept to the output. Consecutive members are served by one
// scan of the log, and their reports and lines then follow member by member as if each had
// read the log itself. Reports to the observer (which may be null) and raises LineFileError
// for any file failure, where the member's own pass would; whatever the observer raises passes
// unchanged. Files are closed on every way out; the lines written stay. Returns what it
// counted.
RunCount runExtraction(const ExtractionJob& job, RunObserver* observer,
                       const ScanLimits& limits = ScanLimits{});
