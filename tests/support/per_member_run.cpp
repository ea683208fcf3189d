#include "tests/support/per_member_run.h"

#include "extract/job_run.h"
#include "extract/list_ahead.h"
#include "extract/match_rules.h"
#include "extract/member_scan.h"
#include "extract/member_tally.h"
#include "extract/mode_probe.h"

#include <string>
#include <vector>

namespace PerMember {

bool acceptsRecord(std::string_view line, std::string_view member, std::string_view modeFilter) {
    if (member.empty()) {
        return false;
    }
    const std::size_t at = line.find(member);
    return at != std::string_view::npos &&
           MatchRules::acceptsOccurrence(line, at, member.size(), modeFilter);
}

RunCount runExtraction(const ExtractionJob& job, RunObserver* observer, std::size_t logBlockSize) {
    LineFile log(logBlockSize, FileRole::log);
    JobRun run(job, observer, log);
    std::vector<Member> members; // with a mode filter, for the reason why nothing was found
    while (!run.members().atEnd()) {
        const Member member = run.members().next();
        if (!job.modeFilter.empty() && members.size() < probedMembers) {
            members.push_back(member);
        }
        run.announce(member);
        const std::vector<std::string_view> calls(member.calls.begin(), member.calls.end());
        GroupTally tally(job.kind, {&member, 1}, false);
        const RecordSink taken = [&](std::string_view line) {
            if (tally.take(0, nullptr)) {
                run.writer()(line);
            }
        };
        findMemberRecords(log, calls, job.modeFilter, job.kind == JobKind::unique, taken,
                          run.heartbeat());
        run.memberDone(member, tally.of(0));
        log.close();
        run.openLog(log);
    }
    if (!job.modeFilter.empty() && run.foundNothingUnexplained() &&
        foundWithoutModeFilter(members, log, nullptr, run.heartbeat())) {
        run.noteFoundWithoutModeFilter();
    }
    log.close();
    return run.finish();
}

} // namespace PerMember
