/*
 * Maps the recognized format of a log to a reader constructed on that same log, with null for
 * plain lines.
 */
#include "extract/record_reader.h"

#include "extract/adif_reader.h"
#include "extract/cabrillo_reader.h"

std::unique_ptr<RecordReader> openRecords(LineFile& log) {
    switch (recognizeLogFormat(log)) {
    case LogFormat::adif:
        return std::make_unique<AdifReader>(log);
    case LogFormat::cabrillo:
        return std::make_unique<CabrilloReader>(log);
    case LogFormat::lines:
        break;
    }
    return nullptr;
}
