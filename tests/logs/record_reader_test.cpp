// What the readers give of each record: the calls and modes that the match looks at, and the
// band, frequency and date texts, read from a log in small blocks so that values cross them.
#include "logs/open_records.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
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
    while (const LogRecord* record = reader->next([] {})) {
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
    {"CabrilloTagWithoutBlankAndTabs",
     "START-OF-LOG: 3.0\nQSO:14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\n"
     "qso:\t7012\tPH\t2024-11-24\t0001\tQ9ZZ\t59\tQ2CD\t\nQSO:x\n",
     {{{"599", "Q1AB", "599"}, {"CW"}, "", "14025", "2024-11-23"},
      {{"59", "Q2CD"}, {"PH"}, "", "7012", "2024-11-24"},
      {{}, {}, "", "x", ""}}},
    {"CabrilloLinesOfOtherTags",
     "START-OF-LOG: 3.0\nX-QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\n"
     " QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\nQSO\nQSO 14025\n"
     "QTC: 14025 CW 2024-11-23 0000 Q9ZZ 1/10 Q1AB\nQSO: 50\nEND-OF-LOG:\n",
     {{{}, {}, "", "50", ""}}},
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

// The fields of a QSO line after its tag, as a plain reading cuts them.
Texts plainQsoTexts(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line.substr(4)) {
        if (c == ' ' || c == '\t') {
            if (!field.empty()) {
                fields.push_back(field);
            }
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty()) {
        fields.push_back(field);
    }
    const auto at = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    Texts texts{{}, {}, "", at(0), at(2)};
    if (fields.size() > 1) {
        texts.modes.push_back(fields[1]);
    }
    if (fields.size() > 5) {
        texts.calls.assign(fields.begin() + 5, fields.end());
    }
    return texts;
}

// QSO lines of random lengths across the split's 64-byte steps, the tag in any case and then
// mostly blanks, tabs and their neighbours in value (also with the high bit set), and any byte
// but a line end or the end-of-data mark.
TEST(CabrilloReader, SplitsEveryQsoLineAsAPlainSplitDoes) {
    constexpr std::string_view likely = " \t \t\t  \x08\x0b\x1f!\xa0\x89Q1";
    std::mt19937_64 random(9);
    std::string log = "START-OF-LOG: 3.0\r\n";
    std::vector<Texts> expected;
    for (int round = 0; round < 2000; ++round) {
        std::string line = "QSO:";
        for (char& c : line) {
            c = random() % 2 == 0 ? c : static_cast<char>(std::tolower(c));
        }
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            char c = likely[random() % likely.size()];
            if (random() % 4 == 0) {
                c = static_cast<char>(random() & 0xFF);
            }
            line += c == '\r' || c == '\n' || c == '\x1a' ? 'x' : c;
        }
        expected.push_back(plainQsoTexts(line));
        log += line + "\r\n";
    }
    const TempDir dir;
    const std::string path = dir.write("log", log);
    for (const std::size_t block : {std::size_t{3}, LineFile::defaultBlockSize}) {
        EXPECT_EQ(readRecords(path, block), expected) << "block " << block;
    }
}

// Takes only the records whose bytes hold the text.
class HoldingText final : public RecordCandidates {
  public:
    explicit HoldingText(std::string_view text) : text_(text) {}
    bool mayHoldMember(std::string_view bytes) const override {
        return bytes.find(text_) != std::string_view::npos;
    }

  private:
    std::string_view text_;
};

// QSO lines without a candidate are passed over, the first one too (which the header's
// reading stops at); the end lines still start after the last QSO line, passed over or not.
TEST(CabrilloReader, PassesOverQsoLinesWithoutACandidate) {
    const std::string log = "START-OF-LOG: 3.0\r\n"
                            "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q2CD 599\r\n"
                            "QSO: 14025 CW 2024-11-23 0001 Q9ZZ 599 Q1AB 579\r\n"
                            "SOAPBOX: between\r\n"
                            "QSO: 14025 CW 2024-11-23 0002 Q9ZZ 599 Q3EF 599\r\n"
                            "END-OF-LOG:\r\n";
    const TempDir dir;
    const std::string path = dir.write("log", log);
    for (const std::size_t block : {std::size_t{5}, LineFile::defaultBlockSize}) {
        SCOPED_TRACE(block);
        LineFile file(block);
        file.openForReading(path);
        const auto reader = openRecords(file);
        ASSERT_NE(reader, nullptr);
        const HoldingText candidates("Q1AB");
        reader->passOverNonCandidates(&candidates);
        std::vector<std::string> lines;
        const RecordSink keep = [&](std::string_view line) { lines.emplace_back(line); };
        reader->readHeader(keep, [] {});
        while (reader->next([] {}) != nullptr) {
            lines.emplace_back(reader->written());
        }
        reader->readTrailer(keep, [] {});
        const std::vector<std::string> expected = {
            "START-OF-LOG: 3.0", "QSO: 14025 CW 2024-11-23 0001 Q9ZZ 599 Q1AB 579", "END-OF-LOG:"};
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
