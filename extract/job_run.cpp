#include "extract/job_run.h"

#include "files/file_names.h"

namespace {

// The members that the bar expects. A plain list: its bytes / 7. A roster, whose members are
// known: as many as make the bar reach its last cells at the last member (the bar counts one
// ahead of the members taken).
float expectedMembers(const MemberList& members, const LineFile& list) {
    if (const Roster* roster = members.roster()) {
        return static_cast<float>(roster->members() + 1) * 41.0F / 40.5F;
    }
    return static_cast<float>(list.sizeInBytes()) / 7.0F;
}

} // namespace

// The identities come from the open files, so that a name changed between a look at it and
// the open cannot lead to emptying an input.
JobRun::JobRun(const ExtractionJob& job, RunObserver* observer, LineFile& log)
    : report_(observer != nullptr ? *observer : silent_), logName_(job.logName) {
    list_.openForReading(job.listName);
    members_.emplace(list_, job.listAsCalls);
    expectedLines_ = expectedMembers(*members_, list_);
    log.openForReading(logName_);
    // The log's first block (the bytes its format is told from) is read before the output is
    // opened: a log that opens but cannot be read leaves an earlier output as it was.
    log.atEnd();
    const InputFile inputs[] = {{list_.identity(), FileRole::list},
                                {log.identity(), FileRole::log}};
    if (job.outputIsStandardOutput) {
        output_.openStandardOutput(inputs);
    } else {
        output_.openForWriting(job.outName, inputs);
    }
    outputIdentity_ = output_.identity();
    if (!job.outputIsStandardOutput) {
        outputPath_ = usableFileName(job.outName).value_or(job.outName);
    }
    report_.runStarted(job.logName, job.outName);
    if (const Roster* roster = members_->roster()) {
        report_.membersKnown(roster->members());
    }
}

void JobRun::openLog(LineFile& log) const {
    log.openForReading(logName_, outputIdentity_);
}

void JobRun::announce(const Member& member) {
    report_.memberTaken(member.calls.front(), count_.linesWritten);
    ++count_.listLinesRead;
    report_.memberCounted(count_.listLinesRead, expectedLines_);
}

Heartbeat JobRun::scanHeartbeat(std::size_t members, const LineFile& log) const {
    std::int64_t logBytes = 0;
    try {
        logBytes = log.fullSizeInBytes();
    } catch (const LineFileError&) {
        return heartbeat_; // the size is only reported: the scan's own reads meet any failure
    }
    return [this, members, &log, logBytes] {
        report_.scanAdvanced(members, log.bytesRead(), logBytes);
        report_.heartbeat();
    };
}

void JobRun::noteScratchFailure(const FileCause& cause) {
    if (!count_.scratchFailure) {
        count_.scratchFailure = cause;
    }
}

RunCount JobRun::finish() {
    list_.close();
    output_.close();
    report_.runFinished(count_);
    return count_;
}
