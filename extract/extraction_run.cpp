#include "extract/extraction_run.h"

#include "extract/group_scan.h"
#include "extract/list_ahead.h"
#include "extract/member_scan.h"
#include "files/file_identity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The log handle of a member that a group scan serves after its first member is only opened:
// its first block is read at the open and never used, so it is kept small.
constexpr std::size_t replayBlockSize = 128;

class SilentObserver final : public RunObserver {
  public:
    void drawRunScreen(std::string_view, std::string_view) override {}
    void showMemberStatus(std::string_view, float, std::string_view, std::string_view) override {}
    void updateBar(float, float) override {}
    void showFinalCount(float, float) override {}
};

// Emptying the output must never destroy an input: the files that the output may not be, the
// open list and the log.
std::vector<FileIdentity> inputsOf(const ExtractionJob& job, const LineFile& list) {
    std::vector<FileIdentity> inputs{list.identity()};
    if (const std::optional<FileIdentity> log = identifyFile(job.logName)) {
        inputs.push_back(*log);
    }
    return inputs;
}

// What both forms of the run share: the list and the output, the counters and the reports.
class JobRun {
  public:
    // Opens the list and the output and has the run screen drawn.
    JobRun(const ExtractionJob& job, RunCounters& counters, RunObserver* observer)
        : job_(job), counters_(counters), report_(observer != nullptr ? *observer : silent_) {
        list_.openForReading(job.listName);
        sizeEstimate_ = static_cast<float>(list_.sizeInBytes()) / 7.0F;
        output_.openForWriting(job.outName, inputsOf(job, list_));
        report_.drawRunScreen(job.logName, job.outName);
    }
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    LineFile& list() { return list_; }

    // The reports and the count of a member whose list line was just read, before its scan.
    void announce(std::string_view member) {
        report_.showMemberStatus(member, counters_.foundCount, job_.uniqueLabel, job_.logName);
        counters_.processedCount += 1;
        report_.updateBar(counters_.processedCount, sizeEstimate_);
    }

    // Writes an accepted line to the output and counts it.
    const RecordSink& writer() const { return writeRecord_; }

    // Once the log is closed: closes the list and the output, then reports the final count.
    void finish() {
        list_.close();
        output_.close();
        report_.showFinalCount(counters_.processedCount - 1, counters_.foundCount);
    }

  private:
    const ExtractionJob& job_;
    RunCounters& counters_;
    SilentObserver silent_;
    RunObserver& report_;
    LineFile list_;
    LineFile output_;
    float sizeEstimate_ = 0;
    const RecordSink writeRecord_ = [this](std::string_view line) {
        output_.writeLine(line);
        counters_.foundCount += 1;
    };
};

// Closes the log, whichever handle holds it, and opens it afresh with `handle`.
void reopenLog(LineFile& handle, LineFile& other, const std::string& logName) {
    other.close();
    handle.close();
    handle.openForReading(logName);
}

// One scan of the log from scanLog for the group, then each served member after the first in
// its own pass of the member loop. Returns how many members were served.
std::size_t serveGroup(JobRun& run, const ExtractionJob& job, const ScanLimits& limits,
                       const std::vector<std::string_view>& group, LineFile& scanLog,
                       LineFile& replayLog) {
    if (group.size() == 1) {
        findMemberRecords(scanLog, group[0], job.modeFilter, job.uniqueOnly, run.writer());
        return 1;
    }
    GroupScan scan(group, job.modeFilter, job.uniqueOnly, limits.recordBytes);
    scan.run(scanLog, run.writer());
    for (std::size_t member = 1; member < scan.servedMembers(); ++member) {
        reopenLog(replayLog, scanLog, job.logName);
        run.announce(group[member]);
        scan.replay(member, run.writer());
    }
    return scan.servedMembers();
}

} // namespace

void runExtraction(const ExtractionJob& job, RunCounters& counters, RunObserver* observer,
                   const ScanLimits& limits) {
    JobRun run(job, counters, observer);
    LineFile scanLog(limits.logBlockSize);
    LineFile replayLog(replayBlockSize);
    ListAhead ahead(run.list());
    // A group takes at most twice as many members as the last one served: after a group that
    // its records cut short, little time goes into matching members that are left for later.
    std::size_t groupSize = limits.groupMembers;
    for (;;) {
        reopenLog(scanLog, replayLog, job.logName);
        ahead.fill(groupSize, limits.memberBytes);
        if (ahead.empty()) {
            ahead.finish();
            break;
        }
        const std::vector<std::string_view> group = ahead.front(groupSize);
        run.announce(group[0]);
        const std::size_t served = serveGroup(run, job, limits, group, scanLog, replayLog);
        ahead.drop(served);
        groupSize = std::min(limits.groupMembers, 2 * served);
    }
    scanLog.close();
    replayLog.close();
    run.finish();
}

void runExtractionPerMember(const ExtractionJob& job, RunCounters& counters, RunObserver* observer,
                            std::size_t logBlockSize) {
    JobRun run(job, counters, observer);
    LineFile log(logBlockSize);
    for (;;) {
        log.close();
        log.openForReading(job.logName);
        if (run.list().atEnd()) {
            break;
        }
        const std::string listLine = run.list().readLine();
        const std::string_view member = memberOf(listLine);
        run.announce(member);
        findMemberRecords(log, member, job.modeFilter, job.uniqueOnly, run.writer());
    }
    log.close();
    run.finish();
}
