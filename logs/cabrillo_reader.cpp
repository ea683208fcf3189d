#include "logs/cabrillo_reader.h"

#include "files/byte_scan.h"
#include "files/line_ends.h"
#include "logs/record_text.h"

#include <string>

namespace {

// The fields of a QSO line: frequency, mode and date after QSO:, and the fields after the
// sent call.
constexpr std::size_t frequencyField = 1;
constexpr std::size_t modeField = 2;
constexpr std::size_t dateField = 3;
constexpr std::size_t firstReceivedField = 6;

// Reading inside a record scan, which beats for itself.
const Heartbeat noHeartbeat = [] {};

} // namespace

// The next line, as LineFile::readLine cuts lines, from the whole lines that the log gives in
// blocks: a carriage return at the end of one block may have its line feed at the start of the
// next.
bool CabrilloReader::readLine(const Heartbeat& heartbeat) {
    while (lines_.empty()) {
        if (log_.atEnd()) {
            return false;
        }
        heartbeat();
        lines_ = log_.readWholeLines();
        if (afterCarriageReturn_ && lines_.front() == lineFeed) {
            lines_.remove_prefix(1);
        }
        afterCarriageReturn_ = false;
    }
    const std::size_t end =
        findLineEnd(lines_.data(), lines_.data() + lines_.size()) - lines_.data();
    line_ = lines_.substr(0, end);
    ++lineNumber_;
    if (end == lines_.size()) {
        lines_ = {};
        return true;
    }
    const bool pair = lines_[end] == carriageReturn;
    lines_.remove_prefix(end + 1);
    if (pair && !lines_.empty() && lines_.front() == lineFeed) {
        lines_.remove_prefix(1);
    } else {
        afterCarriageReturn_ = pair && lines_.empty();
    }
    return true;
}

// Told from the line's first field alone; the fields are split for QSO lines only.
bool CabrilloReader::isQsoLine() {
    constexpr std::string_view tag = "QSO:";
    std::size_t first = 0;
    while (first < line_.size() && isBlank(line_[first])) {
        ++first;
    }
    const std::size_t after = first + tag.size();
    const bool qso = equalIgnoringCase(line_.substr(first, tag.size()), tag) &&
                     (after == line_.size() || isBlank(line_[after]));
    if (qso) {
        lastQsoLine_ = lineNumber_;
    }
    return qso;
}

void CabrilloReader::readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) {
    while (readLine(heartbeat)) {
        if (isQsoLine()) {
            lineWaits_ = true;
            return;
        }
        onLine(line_);
    }
}

const LogRecord* CabrilloReader::next() {
    if (!lineWaits_) {
        do {
            if (!readLine(noHeartbeat)) {
                return nullptr;
            }
        } while (!isQsoLine());
    }
    lineWaits_ = false;
    ByteScan::splitFields(line_, ' ', '\t', fields_);
    const std::span<const std::string_view> fields(fields_);
    record_.calls = fields.size() > firstReceivedField ? fields.subspan(firstReceivedField)
                                                       : std::span<const std::string_view>();
    record_.modes = fields.size() > modeField ? fields.subspan(modeField, 1)
                                              : std::span<const std::string_view>();
    const auto field = [&](std::size_t index) {
        return index < fields.size() ? fields[index] : std::string_view();
    };
    record_.freq = field(frequencyField);
    record_.date = field(dateField);
    return &record_;
}

// The lines after the last QSO line are known only at the end of the log: those after the
// latest QSO line are kept while the log is read to its end. Should they grow past a bound, the
// log is read once more from its first byte up to them instead.
void CabrilloReader::readTrailer(const RecordSink& onLine, const Heartbeat& heartbeat) {
    constexpr std::size_t keptBound = std::size_t{1} << 20;
    std::vector<std::string> kept;
    std::size_t keptBytes = 0;
    while (readLine(heartbeat)) {
        if (isQsoLine()) {
            kept.clear();
            keptBytes = 0;
        } else if (keptBytes <= keptBound) {
            kept.emplace_back(line_);
            keptBytes += line_.size();
        }
    }
    if (lastQsoLine_ == 0) {
        return; // every line was the header's
    }
    if (keptBytes <= keptBound) {
        for (const std::string& line : kept) {
            onLine(line);
        }
        return;
    }
    const std::uint64_t last = lastQsoLine_;
    log_.rewind();
    lines_ = {};
    afterCarriageReturn_ = false;
    lineNumber_ = 0;
    while (readLine(heartbeat)) {
        if (lineNumber_ > last) {
            onLine(line_);
        }
    }
}
