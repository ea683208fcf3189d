#include "extract/extraction_run.h"

#include "extract/member_scan.h"
#include "files/file_identity.h"
#include "files/line_file.h"
#include "files/line_file_error.h"

namespace {

class SilentObserver final : public RunObserver {
  public:
    void drawRunScreen(std::string_view, std::string_view) override {}
    void showMemberStatus(std::string_view, float, std::string_view, std::string_view) override {}
    void updateBar(float, float) override {}
    void showFinalCount(float, float) override {}
};

// The callsign of a list line: spaces (and only spaces) removed at both ends.
std::string_view memberOf(std::string_view listLine) {
    const std::size_t first = listLine.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return listLine.substr(first, listLine.find_last_not_of(' ') - first + 1);
}

// Emptying the output must never destroy an input: refuse an output name that leads to the
// open list or to the log.
void refuseInputAsOutput(const ExtractionJob& job, const LineFile& list) {
    const std::optional<FileIdentity> output = identifyFile(job.outName);
    if (output && (*output == list.identity() || output == identifyFile(job.logName))) {
        throw LineFileError("the output file is one of the input files");
    }
}

} // namespace

void runExtraction(const ExtractionJob& job, RunCounters& counters, RunObserver* observer) {
    SilentObserver silent;
    RunObserver& report = observer != nullptr ? *observer : silent;

    LineFile list;
    LineFile output;
    LineFile log;
    list.openForReading(job.listName);
    const float sizeEstimate = static_cast<float>(list.sizeInBytes()) / 7.0F;
    refuseInputAsOutput(job, list);
    output.openForWriting(job.outName);
    report.drawRunScreen(job.logName, job.outName);

    const RecordSink writeRecord = [&](std::string_view line) {
        output.writeLine(line);
        counters.foundCount += 1;
    };
    for (;;) {
        log.close();
        log.openForReading(job.logName);
        if (list.atEnd()) {
            break;
        }
        const std::string listLine = list.readLine();
        const std::string_view member = memberOf(listLine);
        report.showMemberStatus(member, counters.foundCount, job.uniqueLabel, job.logName);
        counters.processedCount += 1;
        report.updateBar(counters.processedCount, sizeEstimate);
        findMemberRecords(log, member, job.modeFilter, job.uniqueOnly, writeRecord);
    }
    log.close();
    list.close();
    output.close();
    report.showFinalCount(counters.processedCount - 1, counters.foundCount);
}
