#pragma once

#include "extract/extraction_job.h"

#include <optional>
#include <string>

// The job run once in this process, timed: by the grouped engine ("engine"), by the same with
// the log read as lines whatever its format ("lines"), or by the engine with groups of one
// member ("reference"). The same on every platform.
struct TimedEngineRun {
    RunCount count;
    double seconds = 0;
};

// None when `which` names neither run.
std::optional<TimedEngineRun> runEngineTimed(const std::string& which, const ExtractionJob& job);
