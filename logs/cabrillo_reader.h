#pragma once

#include "files/line_file.h"
#include "logs/record_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A Cabrillo log, read as lines: its records are the QSO lines, those whose first blank-
// separated field is QSO: (any case). A QSO line is a contact with the texts of its fields from
// the seventh on (after QSO:, frequency, mode, date, time and the sent call) and is held to a
// mode filter by its third field. The output keeps every line before the first QSO line and,
// at the end of the run, every line after the last one.
class CabrilloReader final : public RecordReader {
  public:
    explicit CabrilloReader(LineFile& log) : log_(log) {}

    void readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) override;
    const LogRecord* next() override;
    std::string_view written() override { return line_; }
    void readTrailer(const RecordSink& onLine, const Heartbeat& heartbeat) override;

  private:
    bool readLine(const Heartbeat& heartbeat);
    bool isQsoLine();

    LineFile& log_;
    std::string_view lines_; // whole lines read and not yet taken
    bool afterCarriageReturn_ = false;
    std::string_view line_;
    std::uint64_t lineNumber_ = 0; // of line_, from 1
    std::uint64_t lastQsoLine_ = 0;
    bool lineWaits_ = false; // the header's reading left a QSO line for next()
    std::vector<std::string_view> fields_;
    LogRecord record_;
};
