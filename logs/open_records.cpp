#include "logs/open_records.h"

#include "logs/adif_reader.h"
#include "logs/cabrillo_reader.h"
#include "logs/log_format.h"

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
