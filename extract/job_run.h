#pragma once

#include "extract/extraction_job.h"
#include "extract/member_scan.h"
#include "extract/member_tally.h"
#include "files/line_file.h"
#include "files/line_writer.h"
#include "logs/member_list.h"

#include <optional>
#include <string>
#include <string_view>

// What every form of the run shares: the list and the output, the counts and the reports.
class JobRun {
  public:
    // Opens the list and tells its layout (a roster is read whole here), then the log on `log` at
    // its first byte (for the first scan), reading its first block, then the output, and reports
    // the start; the table of the members worked starts with its header row. A log that cannot
    // be opened or read fails before the output is created or emptied; so do a job per band on
    // a log read as lines and an output that is the open list or the open log. The observer may
    // be null.
    JobRun(const ExtractionJob& job, RunObserver* observer, LineFile& log);
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    MemberList& members() { return *members_; }

    // Opens the job's log afresh on `log`, which must be closed. Fails, leaving it closed, when
    // the log's name has come to lead to the output (a link put in its place during the run):
    // the run stops rather than read what it writes. Every open of the log after the first
    // goes through here.
    void openLog(LineFile& log) const;

    // The reports and the count of a member just taken from the list, before its scan: it is
    // shown by its first call.
    void announce(const Member& member);
    // The output's path, as handed to the file system; empty for standard output.
    const std::string& outputPath() const { return outputPath_; }
    // Keeps, for the count, the first cause why no scratch file could be had.
    void noteScratchFailure(const FileCause& cause);
    // A member's pass is over: counts what its tally left out and whether it was worked, and
    // writes its row of the table.
    void memberDone(const Member& member, const MemberTally& tally);
    // Reports, once, that the member's dates cannot be applied to a log read as lines.
    void noteDatesNotApplied();

    // Writes an accepted line to the output and counts it.
    const RecordSink& writer() const { return writeRecord_; }
    // Writes a line of the log's own before or after its records (a header, a trailer),
    // without counting it.
    const RecordSink& headerWriter() const { return writeHeader_; }
    // Reports a block of work done.
    const Heartbeat& heartbeat() const { return heartbeat_; }
    // The heartbeat of a scan of `log` that stands for `members` members: it reports first how
    // far the scan has read.
    Heartbeat scanHeartbeat(std::size_t members, const LineFile& log) const;

    // Whether nothing was found, for no reason that the list and the log show: the mode filter
    // is then the one left to look at.
    bool foundNothingUnexplained() const;
    // The list's members have records in the log when the mode filter is left out.
    void noteFoundWithoutModeFilter();

    // Once the log is closed: closes the list and the output, reports the end and returns the
    // counts, with the likeliest reason when nothing was found.
    RunCount finish();

  private:
    bool foundNothing() const;
    NothingFound reasonSeen() const;

    class SilentObserver final : public RunObserver {
      public:
        void runStarted(std::string_view, std::string_view) override {}
        void memberTaken(std::string_view, const RunCount&) override {}
        void memberCounted(std::uint64_t, float) override {}
        void runFinished(const RunCount&) override {}
    };

    SilentObserver silent_;
    RunObserver& report_;
    std::string logName_;
    LineFile list_{LineFile::defaultBlockSize, FileRole::list};
    std::optional<MemberList> members_;
    LineWriter output_{FileRole::output};
    FileIdentity outputIdentity_;
    std::string outputPath_;
    float expectedLines_ = 0;
    bool summary_ = false;
    bool datesNoted_ = false;
    // What the reason for finding nothing is told from.
    bool logNotText_ = false;
    bool logAsLines_ = false;
    bool callLike_ = false;  // a member's call looks like a callsign
    bool upperCase_ = false; // a member's call holds a capital letter
    bool lowerCase_ = false; // ... or a small one
    bool foundWithoutModeFilter_ = false;
    RunCount count_;
    const RecordSink writeRecord_ = [this](std::string_view line) {
        output_.writeLine(line);
        ++count_.linesWritten;
    };
    const RecordSink writeHeader_ = [this](std::string_view line) { output_.writeLine(line); };
    const Heartbeat heartbeat_ = [this] { report_.heartbeat(); };
};
