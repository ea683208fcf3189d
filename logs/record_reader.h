#pragma once

#include "logs/log_format.h"
#include "logs/record_sink.h"

#include <span>
#include <string_view>

// One contact of a log read as records: what the member match and the mode filter look at, and
// the raw texts that its band and date are told from (empty where the record has none; values
// without the blanks at their ends). The views are valid until the reader's next call.
struct LogRecord {
    std::span<const std::string_view> calls{}; // the texts that may name the worked station
    std::span<const std::string_view> modes{}; // the texts that a mode filter is held to
    std::string_view mode{};                   // ADIF: MODE; Cabrillo: the mode field
    std::string_view band{};                   // ADIF: BAND
    std::string_view freq{};                   // ADIF: FREQ (MHz); Cabrillo: the frequency field
    std::string_view date{};                   // ADIF: QSO_DATE; Cabrillo: the date field
};

// Tells from a record's bytes, as the log holds them, whether a member may accept it: false
// only for a record that no member's match takes, so that a reader may pass over it without
// reading its fields.
class RecordCandidates {
  public:
    virtual ~RecordCandidates() = default;
    virtual bool mayHoldMember(std::string_view bytes) const = 0;
};

// Reads an open log as records of one format, from its first byte: first the header, then
// the records in log order. Fails with LineFileError where reading the log fails, or at a
// header or record over LineFile::maxRecordLength bytes.
class RecordReader {
  public:
    virtual ~RecordReader() = default;

    // The format whose records it reads, which tells how their raw texts are read.
    virtual LogFormat format() const = 0;

    // Reads what stands before the first record that the output keeps, and hands it on as the
    // output's first lines. Calls heartbeat now and then.
    virtual void readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) = 0;
    // The next record, or none at the end of the data. Calls heartbeat now and then while it
    // passes over what is no record.
    virtual const LogRecord* next(const Heartbeat& heartbeat) = 0;
    // The last record given by next, as the output has it (without its final line end).
    virtual std::string_view written() = 0;
    // From now on, next may pass over the records for which `candidates` (null: none) answers
    // false; it must outlive their reading. A reader that sees a record's bytes only by reading
    // its fields reads on as before.
    virtual void passOverNonCandidates(const RecordCandidates* /*candidates*/) {}
    // Reads on to the end of the log and hands on what the output keeps after its records.
    virtual void readTrailer(const RecordSink& onLine, const Heartbeat& heartbeat) = 0;
};
