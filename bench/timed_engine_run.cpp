/*
 * Times one extraction in the variant that the caller names; the variants differ only in the job
 * or the limits handed to runExtraction, and an unknown name gives an empty result.
 */
#include "bench/timed_engine_run.h"

#include "extract/extraction_run.h"

#include <chrono>

std::optional<TimedEngineRun> runEngineTimed(const std::string& which, const ExtractionJob& job) {
    TimedEngineRun run;
    const auto start = std::chrono::steady_clock::now();
    if (which == "engine") {
        run.count = runExtraction(job, nullptr);
    } else if (which == "lines") {
        // The caller's job is const, so the flag is set on a copy.
        ExtractionJob asLines = job;
        asLines.logsAsLines = true;
        run.count = runExtraction(asLines, nullptr);
    } else if (which == "reference") {
        // Groups of one: every member reads the log in its own pass.
        ScanLimits perMember;
        perMember.groupMembers = 1;
        run.count = runExtraction(job, nullptr, perMember);
    } else {
        return std::nullopt;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}
