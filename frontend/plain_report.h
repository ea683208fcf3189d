#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extraction_job.h"

// A run reported as plain text, for the run without the screen: while it works, one progress
// line (members done, a percentage, records found or members worked, and during a long scan how
// far it has read the log), redrawn in place at most ten times a second and never wider than 79
// columns; at its end, the lines of
// the final screen. A break or an end asked for raises
// BreakRequest at the next report or heartbeat.
class PlainReport : public RunObserver {
  public:
    using Clock = std::function<std::int64_t()>;          // milliseconds, monotonic
    using Writer = std::function<void(std::string_view)>; // where the progress line goes

    // Without a writer, no progress line is drawn.
    PlainReport(const ExtractionJob& job, Writer progress, Clock now);

    void runStarted(std::string_view logName, std::string_view outName) override;
    void membersKnown(const RosterReading& roster) override;
    void memberTaken(std::string_view member, const RunCount& soFar) override;
    void memberCounted(std::uint64_t listLinesRead, float expectedLines) override;
    void runFinished(const RunCount& count) override;
    void datesNotApplied() override;
    void heartbeat() override;
    // Until the next member is taken, the line also tells how far the scan has read the log.
    void scanAdvanced(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes) override;

    // Takes the progress line off its row, leaving the cursor where it started.
    void eraseProgress();
    // The final screen's lines, once the run has finished.
    const std::vector<std::string>& finalLines() const { return finalLines_; }

  private:
    void checkBreak() const;
    void drawWhenDue();

    std::string foundLabel_;
    JobKind kind_;
    bool datesNotApplied_ = false;
    std::string logName_;
    Writer progress_;
    Clock now_;
    std::int64_t nextDraw_ = 0;
    std::size_t drawnWidth_ = 0; // of the progress line on the terminal; 0: none drawn
    std::uint64_t membersDone_ = 0;
    float expectedMembers_ = 0;
    std::optional<std::uint64_t> knownMembers_;
    std::string rosterLine_; // how a roster was read; empty for a plain list
    std::string scanText_;   // how far the scan in work has read; empty between scans
    std::string found_;      // what the job has found so far, as the progress line says it
    std::vector<std::string> finalLines_;
};

// The progress line: "member 12 of about 40 (27%), 83 records found", the member in work of the
// list's estimate; of the members' number where it is known ("member 3 of 4 (50%), ..."). A run
// that has passed its estimate stands at 99% until it ends.
std::string progressText(std::uint64_t membersDone, float expectedMembers, std::string_view found,
                         std::optional<std::uint64_t> knownMembers = std::nullopt);

// What the job has found by the counts so far, for the progress line: "83 records found", or for
// the table, which writes no records, "5 members worked".
std::string foundSoFar(const RunCount& soFar, JobKind kind);
