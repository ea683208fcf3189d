#include "extract/job_run.h"

#include "files/file_identity.h"

#include <optional>
#include <vector>

namespace {

// Emptying the output must never destroy an input: the files that the output may not be, the
// open list and the log.
std::vector<FileIdentity> inputsOf(const ExtractionJob& job, const LineFile& list) {
    std::vector<FileIdentity> inputs{list.identity()};
    if (const std::optional<FileIdentity> log = identifyFile(job.logName)) {
        inputs.push_back(*log);
    }
    return inputs;
}

} // namespace

JobRun::JobRun(const ExtractionJob& job, RunObserver* observer)
    : report_(observer != nullptr ? *observer : silent_) {
    list_.openForReading(job.listName);
    expectedLines_ = static_cast<float>(list_.sizeInBytes()) / 7.0F;
    output_.openForWriting(job.outName, inputsOf(job, list_));
    report_.runStarted(job.logName, job.outName);
}

void JobRun::announce(std::string_view member) {
    report_.memberTaken(member, count_.linesWritten);
    ++count_.listLinesRead;
    report_.memberCounted(count_.listLinesRead, expectedLines_);
}

RunCount JobRun::finish() {
    list_.close();
    output_.close();
    report_.runFinished(count_);
    return count_;
}
