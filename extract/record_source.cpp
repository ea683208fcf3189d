#include "extract/record_source.h"

bool RecordSource::next(const AcceptedLine& onAccepted) {
    const LogRecord* record = reader_.next(heartbeat_);
    if (record == nullptr) {
        return false;
    }
    writtenTaken_ = false;
    record_ = record;
    factsTold_ = false;
    matcher_.match(*record, [this, &onAccepted](std::size_t member) {
        if (!writtenTaken_) {
            written_ = reader_.written();
            writtenTaken_ = true;
        }
        onAccepted(member, written_);
    });
    return true;
}

const RecordFacts* RecordSource::facts() {
    if (!factsTold_) {
        facts_ = factsOf(reader_.format(), *record_);
        factsTold_ = true;
    }
    return &facts_;
}
