// What the readers give of each record: the calls and modes that the match looks at, and the
// band, frequency and date texts, read from a log in small blocks so that values cross them.
#include "logs/open_records.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Texts {
    std::vector<std::string> calls;
    std::vector<std::string> modes;
    std::string band;
    std::string freq;
    std::string date;

    bool operator==(const Texts&) const = default;
};

void PrintTo(const Texts& t, std::ostream* out) {
    const auto list = [&](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            *out << '[' << text << ']';
        }
    };
    *out << "calls ";
    list(t.calls);
    *out << " modes ";
    list(t.modes);
    *out << " band [" << t.band << "] freq [" << t.freq << "] date [" << t.date << ']';
}

std::vector<Texts> readRecords(const std::string& path, std::size_t block) {
    LineFile log(block);
    log.openForReading(path);
    const auto reader = openRecords(log);
    EXPECT_NE(reader, nullptr);
    std::vector<Texts> records;
    if (reader == nullptr) {
        return records;
    }
    reader->readHeader([](std::string_view) {}, [] {});
    while (const LogRecord* record = reader->next()) {
        records.push_back({{record->calls.begin(), record->calls.end()},
                           {record->modes.begin(), record->modes.end()},
                           std::string(record->band),
                           std::string(record->freq),
                           std::string(record->date)});
    }
    return records;
}

struct ReaderCase {
    const char* name;
    std::string log;
    std::vector<Texts> records;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

const ReaderCase readerCases[] = {
    {"AdifFields",
     "<EOH>\n<call:4>Q1AB <band:5> 20m <Freq:6>14.025<QSO_DATE:8:D>20240102"
     "<MODE:3>SSB<SUBMODE:3>USB<EOR>\n",
     {{{"Q1AB"}, {"SSB", "USB"}, "20m", "14.025", "20240102"}}},
    {"AdifFirstFieldOfEachName",
     "<EOH><CALL:4>Q1AB<BAND:3>40M<BAND:3>20M<QSO_DATE:8>20240102<QSO_DATE:8>20250101<EOR>",
     {{{"Q1AB"}, {}, "40M", "", "20240102"}}},
    {"AdifFieldsNotCarriedToTheNextRecord",
     "<EOH><CALL:4>Q1AB<BAND:2>6m<FREQ:2>50<QSO_DATE:8>20240102<EOR><CALL:4>Q2CD<EOR>",
     {{{"Q1AB"}, {}, "6m", "50", "20240102"}, {{"Q2CD"}, {}, "", "", ""}}},
    {"AdifNamesLikeTheFields",
     "<EOH><CALL:4>Q1AB<BAND_RX:3>20m<FREQ_RX:2>14<QSO_DATE_OFF:8>20240103<EOR>",
     {{{"Q1AB"}, {}, "", "", ""}}},
    {"CabrilloFields",
     "START-OF-LOG: 3.0\r\nQSO:  7025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n"
     "QSO: 50 PH\r\nEND-OF-LOG:\r\n",
     {{{"599", "Q1AB", "599"}, {"CW"}, "", "7025", "2024-11-23"}, {{}, {"PH"}, "", "50", ""}}},
};

class Reader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(Reader, GivesTheTextsOfEachRecord) {
    const TempDir dir;
    const std::string path = dir.write("log", GetParam().log);
    for (const std::size_t block : {std::size_t{1}, std::size_t{5}, LineFile::defaultBlockSize}) {
        EXPECT_EQ(readRecords(path, block), GetParam().records) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Reader, ::testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
