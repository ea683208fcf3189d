#include "extract/extraction_run.h"

#include "extract/group_scan.h"
#include "extract/job_run.h"
#include "extract/line_source.h"
#include "extract/list_ahead.h"
#include "extract/member_calls.h"
#include "extract/member_scan.h"
#include "extract/mode_probe.h"
#include "extract/record_source.h"
#include "logs/open_records.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

// The log handle of a member that a group scan serves after its first member is only opened,
// never read: its buffer is kept small.
constexpr std::size_t replayBlockSize = 128;

// Closes the log, whichever handle holds it, and opens it afresh with `handle`.
void reopenLog(const JobRun& run, LineFile& handle, LineFile& other) {
    other.close();
    handle.close();
    run.openLog(handle);
}

// One scan of the log for the group through the source of its calls, each line taken by the
// group's tally, then each served member after the first in its own pass of the member loop;
// each member's tally is counted after its pass. Returns how many members were served.
template <class CallSource>
std::size_t serveGroup(JobRun& run, const ExtractionJob& job, const ScanLimits& limits,
                       std::span<const Member> group, const GroupCalls& calls, GroupTally& tally,
                       CallSource&& callSource, LineFile& scanLog, LineFile& replayLog) {
    MemberSource source(calls, callSource);
    GroupScan scan(source.members(), job.kind == JobKind::unique, limits.keptLineBytes,
                   run.outputPath());
    scan.run(source, tally, run.writer(), run.scanHeartbeat(source.members(), scanLog));
    if (scan.scratchFailure()) {
        run.noteScratchFailure(*scan.scratchFailure());
    }
    run.memberDone(group[0], tally.of(0));
    for (std::size_t member = 1; member < scan.servedMembers(); ++member) {
        reopenLog(run, replayLog, scanLog);
        run.announce(group[member]);
        scan.replay(member, run.writer(), run.heartbeat());
        run.memberDone(group[member], tally.of(member));
    }
    return scan.servedMembers();
}

// One scan of the log from scanLog for the group, as lines or, when records is not null, as
// records; a single member of a log read as lines has a pass of its own. Returns how many
// members were served.
std::size_t scanGroup(JobRun& run, const ExtractionJob& job, const ScanLimits& limits,
                      std::span<const Member> group, RecordReader* records, LineFile& scanLog,
                      LineFile& replayLog) {
    if (records == nullptr && !job.anyDate &&
        std::any_of(group.begin(), group.end(),
                    [](const Member& member) { return member.dates != MemberDates{}; })) {
        run.noteDatesNotApplied();
    }
    if (records == nullptr && group.size() == 1) {
        GroupTally tally(job.kind, group, false);
        const RecordSink taken = [&](std::string_view line) {
            if (tally.take(0, nullptr)) {
                run.writer()(line);
            }
        };
        findMemberRecords(scanLog, GroupCalls(group).texts(), job.modeFilter,
                          job.kind == JobKind::unique, taken, run.scanHeartbeat(1, scanLog));
        run.memberDone(group[0], tally.of(0));
        return 1;
    }
    const GroupCalls calls(group);
    GroupTally tally(job.kind, group, records != nullptr && !job.anyDate);
    if (records != nullptr) {
        return serveGroup(run, job, limits, group, calls, tally,
                          RecordSource(*records, calls.texts(), job.modeFilter,
                                       run.scanHeartbeat(group.size(), scanLog)),
                          scanLog, replayLog);
    }
    return serveGroup(run, job, limits, group, calls, tally,
                      LineSource(scanLog, calls.texts(), job.modeFilter), scanLog, replayLog);
}

} // namespace

RunCount runExtraction(const ExtractionJob& job, RunObserver* observer, const ScanLimits& limits) {
    LineFile scanLog(limits.logBlockSize, FileRole::log);
    LineFile replayLog(replayBlockSize, FileRole::log);
    JobRun run(job, observer, scanLog);
    ListAhead ahead(run.members());
    // A group takes at most twice as many members as the last one served: after a group that
    // its records cut short, little time goes into matching members that are left for later.
    std::size_t groupSize = limits.groupMembers;
    // A log read as records gives the output its header once, at the first open; the table of
    // the members worked has a header of its own.
    bool headerWritten = job.kind == JobKind::summary;
    const RecordSink passOver = [](std::string_view) {};
    std::vector<Member> firstMembers; // with a mode filter, for the reason why nothing was found
    // The log is open for the first pass; each pass opens it for the next.
    for (;;) {
        const std::unique_ptr<RecordReader> records =
            job.logsAsLines ? nullptr : openRecords(scanLog);
        if (records) {
            records->readHeader(headerWritten ? passOver : run.headerWriter(), run.heartbeat());
            headerWritten = true;
        }
        ahead.fill(groupSize, limits.memberBytes);
        if (ahead.empty()) {
            ahead.finish();
            // The log's last open, which reads nothing for a member, looks for the first
            // members' records without the mode filter when the filter let none through.
            if (!job.modeFilter.empty() && run.foundNothingUnexplained() &&
                foundWithoutModeFilter(firstMembers, scanLog, records.get(), run.heartbeat())) {
                run.noteFoundWithoutModeFilter();
            }
            if (records) {
                records->readTrailer(job.kind == JobKind::summary ? passOver : run.headerWriter(),
                                     run.heartbeat());
            }
            break;
        }
        const std::span<const Member> group = ahead.front(groupSize);
        run.announce(group[0]);
        const std::size_t served =
            scanGroup(run, job, limits, group, records.get(), scanLog, replayLog);
        if (!job.modeFilter.empty()) {
            const std::size_t kept = std::min(served, probedMembers - firstMembers.size());
            const std::span<const Member> taken = group.first(kept);
            firstMembers.insert(firstMembers.end(), taken.begin(), taken.end());
        }
        ahead.drop(served);
        groupSize = std::min(limits.groupMembers, 2 * served);
        reopenLog(run, scanLog, replayLog);
    }
    scanLog.close();
    replayLog.close();
    return run.finish();
}
