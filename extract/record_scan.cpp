/*
 * Drives one pass: each record read goes to the matcher, the members it accepts go to the group,
 * and the group retires members in the matcher through a callback. run must come before replay,
 * since it gathers what replay hands on.
 */
#include "extract/record_scan.h"

#include "files/line_file_error.h"

namespace {

// Records read between two heartbeats: about a block of the log.
constexpr std::size_t recordsPerHeartbeat = 256;

} // namespace

RecordScan::RecordScan(const std::vector<std::string_view>& members, std::string_view modeFilter,
                       bool uniqueOnly, std::size_t recordBytes)
    : matcher_(members, modeFilter),
      group_(members.size(), uniqueOnly, recordBytes,
             [this](std::size_t member) { matcher_.retire(member); }) {}

void RecordScan::run(RecordReader& reader, const RecordSink& firstMemberSink,
                     const Heartbeat& heartbeat) {
    std::string_view written;
    bool writtenTaken = false;
    // A record that several members accept is written out once, at the first acceptance; one that
    // no member accepts is not written at all.
    const AcceptedRecord onAccepted = [&](std::size_t member) {
        if (!writtenTaken) {
            written = reader.written();
            writtenTaken = true;
        }
        group_.accept(member, written, firstMemberSink);
    };
    for (std::size_t read = 0; group_.searching(); ++read) {
        if (read % recordsPerHeartbeat == 0) {
            heartbeat();
        }
        const LogRecord* record = nullptr;
        try {
            record = reader.next();
        } catch (const LineFileError&) {
            // Kept rather than thrown here, so that records already found for later members can
            // still be replayed before the failure is raised for them.
            group_.keepFailure();
            break;
        }
        if (record == nullptr) {
            break;
        }
        writtenTaken = false;
        matcher_.match(*record, onAccepted);
    }
    group_.finishPass();
}

void RecordScan::replay(std::size_t member, const RecordSink& onRecord,
                        const Heartbeat& heartbeat) {
    group_.replay(member, onRecord, heartbeat);
}
