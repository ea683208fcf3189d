#include "extract/job_run.h"

#include "files/file_names.h"
#include "files/line_file_error.h"
#include "logs/log_format.h"

#include <algorithm>

namespace {

// The members that the bar expects. A plain list: its bytes / 7. A roster, whose members are
// known: as many as make the bar reach its last cells at the last member (the bar counts one
// ahead of the members taken).
float expectedMembers(const MemberList& members, std::int32_t listBytes) {
    if (const Roster* roster = members.roster()) {
        return static_cast<float>(roster->members() + 1) * 41.0F / 40.5F;
    }
    return static_cast<float>(listBytes) / 7.0F;
}

RosterReading readingOf(const Roster& roster, const ListLayout& layout) {
    RosterReading reading{roster.members(), {"call"}, roster.passedOver()};
    if (layout.number != ListLayout::none) {
        reading.columns.emplace_back("number");
    }
    if (layout.otherCalls != ListLayout::none) {
        reading.columns.emplace_back("other calls");
    }
    if (layout.from != ListLayout::none || layout.to != ListLayout::none) {
        reading.columns.emplace_back("dates");
    }
    return reading;
}

// A spreadsheet or a word processor's file given as the log or the list fails at once rather
// than be read as lines of bytes.
void refuseBinary(LineFile& file) {
    if (file.zeroBytesAtStart() == LineFile::ZeroBytes::inFirstLine) {
        file.failOnContent(FileProblem::notText);
    }
}

// A table value: a tab or line end in a text from the list or the log becomes a space.
std::string cellOf(std::string_view text) {
    std::string cell(text);
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return cell;
}

// The member's row of the table: call, number, records, first date, bands and modes.
std::string tableRow(const Member& member, const MemberTally& tally) {
    std::string bands;
    for (Band band = 0; band < bandCount; ++band) {
        if ((tally.bands >> band & 1) != 0) {
            bands.append(bands.empty() ? "" : " ").append(bandName(band));
        }
    }
    std::string modes;
    for (const std::string& mode : tally.modes) {
        modes.append(modes.empty() ? "" : " ").append(cellOf(mode));
    }
    return cellOf(member.calls.front()) + '\t' + cellOf(member.number) + '\t' +
           std::to_string(tally.records) + '\t' +
           (tally.firstDay == noDay ? std::string() : dayText(tally.firstDay)) + '\t' + bands +
           '\t' + modes;
}

constexpr std::string_view tableHeader = "Call\tNumber\tRecords\tFirst date\tBands\tModes";

// A job per band on a log that is read as lines.
[[noreturn]] void failOnPlainLog(const std::string& logName) {
    LineFileError failure(FileProblem::noRecords, "the log holds no records");
    failure.cause().role = FileRole::log;
    failure.cause().name = logName;
    throw failure;
}

} // namespace

// The identities come from the open files, so that a name changed between a look at it and
// the open cannot lead to emptying an input.
JobRun::JobRun(const ExtractionJob& job, RunObserver* observer, LineFile& log)
    : report_(observer != nullptr ? *observer : silent_), logName_(job.logName) {
    list_.openForReading(job.listName);
    const std::int32_t listBytes = list_.sizeInBytes();
    refuseBinary(list_);
    members_.emplace(list_, job.listAsCalls);
    expectedLines_ = expectedMembers(*members_, listBytes);
    log.openForReading(logName_);
    // The log's first block (the bytes its format is told from) is read before the output is
    // opened: a log that opens but cannot be read leaves an earlier output as it was.
    log.atEnd();
    refuseBinary(log);
    logNotText_ = log.zeroBytesAtStart() == LineFile::ZeroBytes::afterFirstLine;
    logAsLines_ = job.logsAsLines || recognizeLogFormat(log) == LogFormat::lines;
    if (needsBands(job.kind) && logAsLines_) {
        failOnPlainLog(logName_);
    }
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
    summary_ = job.kind == JobKind::summary;
    if (summary_) {
        output_.writeLine(tableHeader);
    }
    report_.runStarted(job.logName, job.outName);
    if (const Roster* roster = members_->roster()) {
        report_.membersKnown(readingOf(*roster, members_->layout()));
    }
}

void JobRun::openLog(LineFile& log) const {
    log.openForReading(logName_, outputIdentity_);
}

void JobRun::announce(const Member& member) {
    for (const std::string& call : member.calls) {
        callLike_ = callLike_ || looksLikeCall(call);
        upperCase_ = upperCase_ || std::any_of(call.begin(), call.end(),
                                               [](char c) { return c >= 'A' && c <= 'Z'; });
        lowerCase_ = lowerCase_ || std::any_of(call.begin(), call.end(),
                                               [](char c) { return c >= 'a' && c <= 'z'; });
    }
    report_.memberTaken(member.calls.front(), count_);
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
        report_.scanAdvanced(members, log.fileBytesRead(), logBytes);
        report_.heartbeat();
    };
}

void JobRun::noteScratchFailure(const FileCause& cause) {
    if (!count_.scratchFailure) {
        count_.scratchFailure = cause;
    }
}

void JobRun::memberDone(const Member& member, const MemberTally& tally) {
    if (member.calls.front().empty()) {
        ++count_.blankEntries; // no member: no row of the table, none to work
        return;
    }
    count_.untold += tally.untold;
    count_.outsideDates += tally.outsideDates;
    if (tally.records > 0) {
        ++count_.membersWorked;
    }
    if (summary_) {
        output_.writeLine(tableRow(member, tally));
    }
}

void JobRun::noteDatesNotApplied() {
    if (!datesNoted_) {
        datesNoted_ = true;
        report_.datesNotApplied();
    }
}

bool JobRun::foundNothing() const {
    const bool nothing = summary_ ? count_.membersWorked == 0 : count_.linesWritten == 0;
    return nothing && count_.listLinesRead > 0;
}

// The likeliest first: a log that is no text finds nothing whatever the list.
NothingFound JobRun::reasonSeen() const {
    if (logNotText_) {
        return NothingFound::logNotText;
    }
    if (!callLike_) {
        return NothingFound::noCallInList;
    }
    if (logAsLines_ && lowerCase_ && !upperCase_) {
        return NothingFound::callsInLowerCase;
    }
    return foundWithoutModeFilter_ ? NothingFound::modeFilterMatchedNone : NothingFound::noHint;
}

bool JobRun::foundNothingUnexplained() const {
    return foundNothing() && reasonSeen() == NothingFound::noHint;
}

void JobRun::noteFoundWithoutModeFilter() {
    foundWithoutModeFilter_ = true;
}

RunCount JobRun::finish() {
    if (foundNothing()) {
        count_.nothingFound = reasonSeen();
    }
    list_.close();
    output_.close();
    report_.runFinished(count_);
    return count_;
}
