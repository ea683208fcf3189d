#pragma once

#include "files/line_file_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a job writes to the output for each member of the list.
enum class JobKind {
    unique,      // its first record
    allRecords,  // every record
    perBand,     // its first record on each band
    perBandMode, // its first record on each band in each mode
    summary,     // one row of a table: its records, first date, bands and modes
};

// One job, as the dialog fills it. Texts are byte strings, exactly as typed.
struct ExtractionJob {
    std::string logName;
    std::string listName;
    std::string outName;
    std::string modeFilter; // empty: no mode filter
    JobKind kind = JobKind::allRecords;
    bool logsAsLines = false; // true: the log is read as lines, whatever its format (--lines)
    bool outputIsStandardOutput = false; // true: the output goes to standard output, not outName
    bool listAsCalls = false;            // true: one callsign a list line, whatever its layout
    bool anyDate = false;                // true: the members' dates are not applied (--any-date)
};

// Whether the job writes a record per band (and mode), which only a log of records tells.
inline bool needsBands(JobKind kind) {
    return kind == JobKind::perBand || kind == JobKind::perBandMode;
}

// Why a run that found nothing found nothing, as far as the run can see: the likeliest reason.
enum class NothingFound {
    noHint,
    logNotText,            // the log's first bytes hold zero bytes
    noCallInList,          // no line of the list looks like a callsign
    callsInLowerCase,      // every call of a plain list is in lower case, and the log is plain text
    modeFilterMatchedNone, // members have records in the log, but the mode filter passed none
};

// What a run counted. Whole numbers: they stay exact however long the list and the output.
struct RunCount {
    std::uint64_t listLinesRead = 0;
    std::uint64_t linesWritten = 0;
    std::uint64_t membersWorked = 0; // members with at least one record that counts
    std::uint64_t untold = 0;        // records left out: their band (or mode) cannot be told
    std::uint64_t outsideDates = 0;  // records left out: made outside their member's dates
    // Why no scratch file could take the kept lines, when that made groups give up members:
    // the run read the log more often than it would have with one.
    std::optional<FileCause> scratchFailure = std::nullopt;
    NothingFound nothingFound = NothingFound::noHint; // when nothing was found
    std::uint64_t blankEntries = 0; // list lines that name no member: a plain list's blank lines

    // The members of the list: the entries read, without the blank ones.
    std::uint64_t membersListed() const { return listLinesRead - blankEntries; }

    bool operator==(const RunCount&) const = default;
};

// How a roster was read: its members, the columns the run takes from it ("call", "number",
// "other calls", "dates") and the lines it passed over.
struct RosterReading {
    std::uint64_t members = 0;
    std::vector<std::string_view> columns;
    std::uint64_t passedOver = 0;
};

// What a run reports while it works: facts of the run, nothing of how they are shown.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // Once, after the list, the log and the output are open, before the first member.
    virtual void runStarted(std::string_view logName, std::string_view outName) = 0;
    // Right after runStarted, when the list's members are counted before the first is taken
    // (a roster): how it was read.
    virtual void membersKnown(const RosterReading& /*roster*/) {}
    // Per member, right after its list line was read and trimmed: the member and the counts of
    // the members before it (their list lines, the lines written, the members worked).
    virtual void memberTaken(std::string_view member, const RunCount& soFar) = 0;
    // Per member, right after memberTaken: the list lines read so far, this member's included,
    // and the number of list lines expected from the list's size (its bytes / 7).
    virtual void memberCounted(std::uint64_t listLinesRead, float expectedLines) = 0;
    // Once, when a member has membership dates that the run cannot apply: the log is read as
    // lines.
    virtual void datesNotApplied() {}
    // Once, after the three files are closed.
    virtual void runFinished(const RunCount& count) = 0;
    // Often while the run works: once per block of the log read and per block of kept lines
    // written, with only whole lines in the output. Whatever it raises ends the run there.
    virtual void heartbeat() {}
    // Right before each heartbeat of a scan of the log: how many members the scan stands for,
    // the bytes of the log it has read, and the log's size when the scan began.
    virtual void scanAdvanced(std::size_t /*members*/, std::int64_t /*bytesRead*/,
                              std::int64_t /*logBytes*/) {}
};
