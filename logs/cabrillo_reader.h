#pragma once

#include "files/line_file.h"
#include "logs/record_reader.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A Cabrillo log, read as lines: its records are the QSO lines, those whose first four
// characters are QSO: (any case), with or without a blank after them. A QSO line is a contact
// with the texts of its fields after the tag from the sixth on (after frequency, mode, date,
// time and the sent call) and is held to a mode filter by its second. X-QSO: lines (contacts
// not to be counted) are no records and are copied nowhere. The output keeps every other line
// before the first QSO line and, at the end of the run, every other line after the last one.
class CabrilloReader final : public RecordReader {
  public:
    explicit CabrilloReader(LineFile& log) : log_(log) {}

    void readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) override;
    const LogRecord* next(const Heartbeat& heartbeat) override;
    std::string_view written() override { return line_; }
    // QSO lines without a candidate are passed over before their fields are split.
    void passOverNonCandidates(const RecordCandidates* candidates) override {
        candidates_ = candidates;
    }
    void readTrailer(const RecordSink& onLine, const Heartbeat& heartbeat) override;
    LogFormat format() const override { return LogFormat::cabrillo; }

  private:
    bool readLine(const Heartbeat& heartbeat);
    bool atQsoLine();
    void copyLine(const RecordSink& onLine) const;

    LineFile& log_;
    std::string_view line_;
    std::size_t bytesSinceBeat_ = 0; // of the lines read since the last heartbeat
    bool lineWaits_ = false;         // the header's reading left a QSO line for next()
    std::optional<LinePosition> afterLastQso_;
    std::vector<std::string_view> fields_;
    LogRecord record_;
    const RecordCandidates* candidates_ = nullptr;
};
