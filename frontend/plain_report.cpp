#include "frontend/plain_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/console_failure.h"
#include "console/plain_console.h"
#include "frontend/progress_panel.h"

namespace {

// Ten redraws a second at the most.
constexpr std::int64_t redrawMs = 100;

// The widest line: one column less than the narrowest terminal the program is made for, so that
// the line never wraps, which would leave a row behind at each redraw.
constexpr std::size_t widestLine = 79;

} // namespace

PlainReport::PlainReport(const ExtractionJob& job, Writer progress, Clock now)
    : foundLabel_(FinalCount::labelOf(job)), kind_(job.kind), progress_(std::move(progress)),
      now_(std::move(now)), found_(foundSoFar({}, kind_)) {}

void PlainReport::runStarted(std::string_view logName, std::string_view) {
    logName_ = logName;
    checkBreak();
}

void PlainReport::membersKnown(const RosterReading& roster) {
    knownMembers_ = roster.members;
    rosterLine_ = rosterLine(roster);
}

void PlainReport::memberTaken(std::string_view, const RunCount& soFar) {
    found_ = foundSoFar(soFar, kind_);
    scanText_.clear();
    checkBreak();
}

void PlainReport::memberCounted(std::uint64_t listLinesRead, float expectedLines) {
    membersDone_ = listLinesRead;
    expectedMembers_ = expectedLines;
    drawWhenDue();
}

void PlainReport::runFinished(const RunCount& count) {
    eraseProgress();
    if (!rosterLine_.empty()) {
        finalLines_.push_back(rosterLine_); // the screen shows it above the run's box
    }
    finalLines_.push_back(std::string(FinalCount::processed) + " " +
                          std::to_string(count.listLinesRead));
    if (kind_ == JobKind::summary) {
        finalLines_.push_back(FinalCount::workedLine(count));
    } else if (count.listLinesRead >= 1) {
        finalLines_.push_back(std::string(FinalCount::found) + " " +
                              std::to_string(count.linesWritten) + " " + foundLabel_ +
                              std::string(FinalCount::matching) + logName_);
    }
    for (const std::string& note : FinalCount::notes(count, kind_)) {
        finalLines_.push_back(note);
    }
    if (datesNotApplied_) {
        finalLines_.emplace_back(FinalCount::datesNotApplied);
    }
}

void PlainReport::datesNotApplied() {
    datesNotApplied_ = true;
}

void PlainReport::heartbeat() {
    checkBreak();
    drawWhenDue();
}

// The members the scan stands for are left out: with them the line is too wide.
void PlainReport::scanAdvanced(std::size_t, std::int64_t bytesRead, std::int64_t logBytes) {
    if (logBytes > 0) {
        scanText_ = "; " + scanLine(1, bytesRead, logBytes);
    }
}

void PlainReport::eraseProgress() {
    if (drawnWidth_ > 0) {
        std::string blank(drawnWidth_ + 2, ' '); // from the row's start, and back there
        blank.front() = '\r';
        blank.back() = '\r';
        progress_(blank);
        drawnWidth_ = 0;
    }
}

void PlainReport::checkBreak() const {
    if (PlainConsole::breakRequested()) {
        throw BreakRequest{};
    }
}

void PlainReport::drawWhenDue() {
    if (!progress_ || membersDone_ == 0) {
        return;
    }
    const std::int64_t now = now_();
    if (now < nextDraw_) {
        return;
    }
    nextDraw_ = now + redrawMs;
    std::string text =
        progressText(membersDone_, expectedMembers_, found_, knownMembers_) + scanText_;
    text.resize(std::min(text.size(), widestLine));
    // Blanks over the tail of a longer line drawn before.
    const std::size_t blanks = drawnWidth_ > text.size() ? drawnWidth_ - text.size() : 0;
    progress_("\r" + text + std::string(blanks, ' '));
    drawnWidth_ = std::max(drawnWidth_, text.size());
}

std::string progressText(std::uint64_t membersDone, float expectedMembers, std::string_view found,
                         std::optional<std::uint64_t> knownMembers) {
    const auto estimate = static_cast<std::uint64_t>(std::ceil(std::max(expectedMembers, 0.0F)));
    const auto total = std::max<std::uint64_t>(membersDone, knownMembers.value_or(estimate));
    const std::uint64_t done = membersDone > 0 ? membersDone - 1 : 0; // the last is in work
    const std::uint64_t percent =
        std::min<std::uint64_t>(99, done * 100 / std::max<std::uint64_t>(total, 1));
    return "member " + std::to_string(membersDone) + (knownMembers ? " of " : " of about ") +
           std::to_string(total) + " (" + std::to_string(percent) + "%), " + std::string(found);
}

std::string foundSoFar(const RunCount& soFar, JobKind kind) {
    if (kind == JobKind::summary) {
        return std::to_string(soFar.membersWorked) +
               (soFar.membersWorked == 1 ? " member worked" : " members worked");
    }
    return std::to_string(soFar.linesWritten) +
           (soFar.linesWritten == 1 ? " record found" : " records found");
}
