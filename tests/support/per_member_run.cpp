#include "tests/support/per_member_run.h"

#include "extract/job_run.h"
#include "extract/list_ahead.h"
#include "extract/match_rules.h"
#include "extract/member_scan.h"

#include <string>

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
    while (!run.members().atEnd()) {
        const Member listed = run.members().next();
        const std::string_view member = listed.calls.front();
        run.announce(member);
        findMemberRecords(log, member, job.modeFilter, job.uniqueOnly, run.writer(),
                          run.heartbeat());
        log.close();
        run.openLog(log);
    }
    log.close();
    return run.finish();
}

} // namespace PerMember
