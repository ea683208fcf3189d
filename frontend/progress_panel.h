#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extraction_job.h"

// The run screen: caption, box with a 40-cell bar and its scale, the Processing and Found lines
// and the final count. Draws what the run reports; the job gives the Found line its label.
class ProgressPanel : public RunObserver {
  public:
    explicit ProgressPanel(const ExtractionJob& job);

    void runStarted(std::string_view logName, std::string_view outName) override;
    // Says how the roster was read, in the empty rows above the caption: on one row, or on two
    // when it is too long for one, cut after its semicolon.
    void membersKnown(const RosterReading& roster) override;
    // Shows the member and the Found line; the table, which writes no records, shows there the
    // members worked of those done.
    void memberTaken(std::string_view member, const RunCount& soFar) override;
    void memberCounted(std::uint64_t listLinesRead, float expectedLines) override;
    // Writes the count over the Processing line and, once a member was shown, brings the Found
    // line up to the final count, so that it equals the number of lines in the output. A run
    // that went without a scratch file says why, in one line below.
    void runFinished(const RunCount& count) override;
    void datesNotApplied() override;
    // Keeps the screen current during the scans and ends the run when the program must end.
    void heartbeat() override;
    // A scan that has run for a while without a change on the screen is shown by how much of
    // the log it has read, on a row below the Found line, which the next member's report
    // clears: the screen never stands still for long during a long scan.
    void scanAdvanced(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes) override;

  private:
    using Clock = std::chrono::steady_clock;

    void drawFoundLine(std::uint64_t linesWritten);
    void drawWorkedLine(const RunCount& count);
    void clearScanLine();

    std::string foundLabel_; // "unique " in unique mode, else empty
    JobKind kind_;
    std::string logName_;
    Clock::time_point lastChange_;   // of the screen, by a report of the run
    std::size_t scanLineLength_ = 0; // the scan's line shown, 0 when none
};

// The words of the final count, which the run without the screen prints as well: the
// processed line, and the Found line around the count.
namespace FinalCount {
inline constexpr std::string_view processed = "Number of processed membership records";
inline constexpr std::string_view found = "Found";
inline constexpr std::string_view matching = "matching records in ";
// "unique " in unique mode, else empty.
std::string labelOf(const ExtractionJob& job);
// The table's line in place of the Found line: "Members worked: 17 of 23", of the members done.
std::string workedLine(const RunCount& count);
// The line with the likeliest reason why a run found nothing; empty when nothing points to one.
std::string_view nothingFoundLine(NothingFound reason);
// The lines below it: the members not worked (the table), the reason why nothing was found, the
// records left out, and why the run took longer when it had no scratch file.
std::vector<std::string> notes(const RunCount& count, JobKind kind);
// The run screen's line when the members' dates cannot be applied.
inline constexpr std::string_view datesNotApplied =
    "Membership dates not applied: the log is read as plain text";
} // namespace FinalCount

// How a roster was read: "List: 20,692 members in columns (call, number, other calls, dates)",
// then "; 3 lines passed over" when it passed over any.
std::string rosterLine(const RosterReading& roster);

// The line that tells how far a scan has read: "Reading the log" (with "for N members" when it
// stands for several), then the part of the log read in percent, to a tenth.
std::string scanLine(std::size_t members, std::int64_t bytesRead, std::int64_t logBytes);

// The name in at most width cells: whole when it fits, else its start and its end with "..."
// between them (the end, which names the file, gets the odd cell).
std::string shortenedName(std::string_view name, std::size_t width);

// The bar position for processedCount / sizeEstimate in single precision: floor(quotient * 41).
// Only 1 to 40 paint anything; every value past the bar comes back as 41.
int progressValue(float processedCount, float sizeEstimate);

// Paints the two bar cells of position p (1 to 40; 40 paints the same cells as 39) in yellow.
void paintBarCells(int p);
