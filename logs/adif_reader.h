#pragma once

#include "files/line_file.h"
#include "logs/adif_syntax.h"
#include "logs/record_reader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// An ADIF log: an optional header up to <EOH>, then records of data specifiers, each up to
// <EOR>, whose data is read by its length and may hold any byte. Text outside the specifiers
// is passed over, also a `<` that starts no well-formed tag and tags without a length; so is a
// second header (fields up to another <EOH>, as joined exports have). A record is a contact
// with the value of its first CALL field, and is held to a mode filter by its first MODE and
// SUBMODE fields, all without blanks and line ends at their ends; its first BAND, FREQ and
// QSO_DATE fields are given the same way. The output keeps the header and each record from its
// first specifier to its <EOR>, line ends outside the data as CR LF; a last record that the
// data end cuts short is written with the length of the data its last field has, and <EOR>.
class AdifReader final : public RecordReader {
  public:
    explicit AdifReader(LineFile& log) : log_(log) {}

    void readHeader(const RecordSink& onLine, const Heartbeat& heartbeat) override;
    const LogRecord* next(const Heartbeat& heartbeat) override;
    std::string_view written() override;
    void readTrailer(const RecordSink&, const Heartbeat&) override {}
    LogFormat format() const override { return LogFormat::adif; }

  private:
    // A field's data in the bytes held: from and to.
    struct Span {
        std::size_t from = 0;
        std::size_t to = 0;
        bool found = false;
    };

    bool readMore();
    void take(std::size_t count);
    std::size_t findAngle(std::size_t from);
    AdifSyntax::Tag tagAt(std::size_t at);
    std::size_t dataEnd(const AdifSyntax::Tag& tag);
    std::string_view held(std::size_t end) const;

    std::size_t headerEnd();
    std::optional<AdifSyntax::Tag> skipToRecord(const Heartbeat& heartbeat);
    bool readRecord(AdifSyntax::Tag tag);
    Span* fieldFor(std::string_view name);
    void finish(std::size_t end);

    LineFile& log_;
    std::string_view held_; // the unread bytes of the log; a header or record starts at the first
    bool dataEnded_ = false;
    Span call_;
    Span mode_;
    Span submode_;
    Span band_;
    Span freq_;
    Span date_;
    std::string_view recordBytes_;
    Span cutTag_; // the tag of a last field whose data the data end cuts short
    bool endsWithEor_ = false;
    std::array<std::string_view, 1> calls_;
    std::array<std::string_view, 2> modes_;
    LogRecord record_;
    std::string written_;
};
