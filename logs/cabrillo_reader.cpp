#include "logs/cabrillo_reader.h"

#include "files/byte_scan.h"
#include "logs/record_text.h"

#include <utility>

namespace {

constexpr std::string_view qsoTag = "QSO:";
constexpr std::string_view uncountedTag = "X-QSO:";

// The fields of a QSO line after its tag: frequency, mode and date, and the fields after the
// sent call.
constexpr std::size_t frequencyField = 0;
constexpr std::size_t modeField = 1;
constexpr std::size_t dateField = 2;
constexpr std::size_t firstReceivedField = 5;

// About a block of the log between two heartbeats, however short its lines (each line end
// counts as a byte).
constexpr std::size_t bytesPerHeartbeat = std::size_t{64} * 1024;

bool startsWithTag(std::string_view line, std::string_view tag) {
    return equalIgnoringCase(line.substr(0, tag.size()), tag);
}

} // namespace

bool CabrilloReader::readLine(const Heartbeat& heartbeat) {
    if (bytesSinceBeat_ >= bytesPerHeartbeat) {
        bytesSinceBeat_ = 0;
        heartbeat();
    }
    const std::optional<std::string_view> line = log_.nextLine();
    if (!line) {
        return false;
    }
    line_ = *line;
    bytesSinceBeat_ += line_.size() + 1;
    return true;
}

// Told from the line's tag alone; the fields are split for QSO lines only. Where the lines
// after the QSO line start is kept for the trailer.
bool CabrilloReader::atQsoLine() {
    if (!startsWithTag(line_, qsoTag)) {
        return false;
    }
    afterLastQso_ = log_.linePosition();
    return true;
}

// Hands the line on to the output, unless it is an X-QSO line.
void CabrilloReader::copyLine(const RecordSink& onLine) const {
    if (!startsWithTag(line_, uncountedTag)) {
        onLine(line_);
    }
}

void CabrilloReader::readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) {
    while (readLine(heartbeat)) {
        if (atQsoLine()) {
            lineWaits_ = true;
            return;
        }
        copyLine(onLine);
    }
}

// Every line's tag is looked at, so that the trailer's start is known, whichever QSO lines are
// passed over.
const LogRecord* CabrilloReader::next(const Heartbeat& heartbeat) {
    for (bool waiting = std::exchange(lineWaits_, false);; waiting = false) {
        if (!waiting && !readLine(heartbeat)) {
            return nullptr;
        }
        if ((waiting || atQsoLine()) &&
            (candidates_ == nullptr || candidates_->mayHoldMember(line_))) {
            break;
        }
    }
    ByteScan::splitFields(line_.substr(qsoTag.size()), ' ', '\t', fields_);
    const std::span<const std::string_view> fields(fields_);
    record_.calls = fields.size() > firstReceivedField ? fields.subspan(firstReceivedField)
                                                       : std::span<const std::string_view>();
    record_.modes = fields.size() > modeField ? fields.subspan(modeField, 1)
                                              : std::span<const std::string_view>();
    const auto field = [&](std::size_t index) {
        return index < fields.size() ? fields[index] : std::string_view();
    };
    record_.mode = field(modeField);
    record_.freq = field(frequencyField);
    record_.date = field(dateField);
    return &record_;
}

// The lines after the last QSO line are known only at the end of the log: where they start is
// kept while the log is read to its end, and they are read again from there.
void CabrilloReader::readTrailer(const RecordSink& onLine, const Heartbeat& heartbeat) {
    while (readLine(heartbeat)) {
        atQsoLine();
    }
    if (!afterLastQso_) {
        return; // every line was the header's
    }
    log_.readFrom(*afterLastQso_);
    while (readLine(heartbeat)) {
        copyLine(onLine);
    }
}
