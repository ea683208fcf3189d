#pragma once

#include "extract/extraction_job.h"
#include "extract/member_scan.h"
#include "files/line_file.h"

#include <string_view>

// What every form of the run shares: the list and the output, the counts and the reports.
class JobRun {
  public:
    // Opens the list and the output, refusing an output that is one of the inputs, and reports
    // the start. The observer may be null.
    JobRun(const ExtractionJob& job, RunObserver* observer);
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    LineFile& list() { return list_; }

    // The reports and the count of a member whose list line was just read, before its scan.
    void announce(std::string_view member);

    // Writes an accepted line to the output and counts it.
    const RecordSink& writer() const { return writeRecord_; }
    // Reports a block of work done.
    const Heartbeat& heartbeat() const { return heartbeat_; }

    // Once the log is closed: closes the list and the output, reports the end and returns the
    // counts.
    RunCount finish();

  private:
    class SilentObserver final : public RunObserver {
      public:
        void runStarted(std::string_view, std::string_view) override {}
        void memberTaken(std::string_view, std::uint64_t) override {}
        void memberCounted(std::uint64_t, float) override {}
        void runFinished(const RunCount&) override {}
    };

    SilentObserver silent_;
    RunObserver& report_;
    LineFile list_;
    LineFile output_;
    float expectedLines_ = 0;
    RunCount count_;
    const RecordSink writeRecord_ = [this](std::string_view line) {
        output_.writeLine(line);
        ++count_.linesWritten;
    };
    const Heartbeat heartbeat_ = [this] { report_.heartbeat(); };
};
