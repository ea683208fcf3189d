#include "logs/cabrillo_reader.h"

#include "files/line_ends.h"
#include "logs/record_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

// The fields of a QSO line: frequency, mode and date after QSO:, and the fields after the
// sent call.
constexpr std::size_t frequencyField = 1;
constexpr std::size_t modeField = 2;
constexpr std::size_t dateField = 3;
constexpr std::size_t firstReceivedField = 6;

// The line's blank bytes from `from`, at most 64 of them, as bits. Eight bytes at a time: the
// high bit of each byte is set where it is a space or a tab, then the eight high bits are
// gathered into one byte by a multiplication (no carry reaches the top byte).
std::uint64_t blankBits(std::string_view line, std::size_t from, std::size_t count) {
    using LineEndWords::highBits;
    using LineEndWords::ones;
    constexpr std::uint64_t gather = 0x0102040810204080ULL;
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; count - i >= 8; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + from + i, sizeof word);
        const auto zeroHighs = [](std::uint64_t w) {
            return ~(((w & ~highBits) + ~highBits) | w | ~highBits);
        };
        const std::uint64_t blanks =
            zeroHighs(word ^ (ones * ' ')) | zeroHighs(word ^ (ones * '\t'));
        bits |= ((blanks >> 7) * gather >> 56) << i;
    }
    for (; i < count; ++i) {
        bits |= std::uint64_t{isBlank(line[from + i])} << i;
    }
    return bits;
}

// The fields are found 64 bytes at a time from the bits where a field starts or ends.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    constexpr std::size_t chunkBytes = 64;
    fields.clear();
    std::size_t start = 0;
    std::uint64_t inFieldBefore = 0; // whether the byte before the chunk is in a field
    for (std::size_t chunk = 0; chunk < line.size(); chunk += chunkBytes) {
        const std::size_t count = std::min(chunkBytes, line.size() - chunk);
        const std::uint64_t valid =
            count == chunkBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        const std::uint64_t inField = ~blankBits(line, chunk, count) & valid;
        for (std::uint64_t changes = (inField ^ (inField << 1 | inFieldBefore)) & valid;
             changes != 0; changes &= changes - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(changes));
            const std::size_t at = chunk + bit;
            if ((inField >> bit & 1) != 0) {
                start = at;
            } else {
                fields.push_back(line.substr(start, at - start));
            }
        }
        inFieldBefore = inField >> (count - 1) & 1;
    }
    if (inFieldBefore != 0) {
        fields.push_back(line.substr(start));
    }
}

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
    splitFields(line_, fields_);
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
