#pragma once

#include "extract/extraction_job.h"

// The job: walks the membership list and, for each member, reads the log from its first line
// and copies every accepted line to the output. Reports to the observer (which may be null)
// and raises LineFileError for any file failure; whatever the observer raises passes
// unchanged. Files are closed on every way out; the lines written stay.
void runExtraction(const ExtractionJob& job, RunCounters& counters, RunObserver* observer);
