// A record's band, mode and day told from its raw texts: ADIF's BAND and FREQ, Cabrillo's
// frequency field, dates in both formats.
#include "logs/record_facts.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class From { adif, cabrillo };

struct BandCase {
    const char* description;
    From from;
    std::string band;     // ADIF's BAND; unused for Cabrillo
    std::string freq;     // ADIF's FREQ (MHz) or Cabrillo's frequency field
    std::string expected; // the band's name; empty: none
};

void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.description;
}

const BandCase bandCases[] = {
    {"BAND in lower case", From::adif, "20m", "", "20m"},
    {"BAND in upper case", From::adif, "20M", "", "20m"},
    {"BAND in mixed case with blanks", From::adif, " 70Cm ", "", "70cm"},
    {"BAND with a point", From::adif, "1.25CM", "", "1.25cm"},
    {"BAND before FREQ", From::adif, "40m", "14.025", "40m"},
    {"FREQ alone", From::adif, "", "14.025", "20m"},
    {"FREQ without a point", From::adif, "", "7", "40m"},
    {"FREQ with many digits", From::adif, "", "14.07412345678", "20m"},
    {"BAND that names no band leaves FREQ", From::adif, "20", "3.573", "80m"},
    {"neither", From::adif, "", "", ""},
    {"FREQ between bands", From::adif, "", "14.5", ""},
    {"FREQ that is no number", From::adif, "", "14.0.25", ""},
    {"FREQ with a unit", From::adif, "", "14.025MHz", ""},
    {"FREQ too large", From::adif, "", "123456789012", ""},
    // The table's edges are both in their band.
    {"lowest edge of 2190m", From::adif, "", "0.1357", "2190m"},
    {"below 2190m", From::adif, "", "0.1356999", ""},
    {"highest edge of 160m", From::adif, "", "2.000", "160m"},
    {"just above 160m", From::adif, "", "2.0000000001", ""},
    {"highest edge of 6m", From::adif, "", "54", "6m"},
    {"between 6m and 5m", From::adif, "", "54.0000005", ""},
    {"lowest edge of 5m", From::adif, "", "54.000001", "5m"},
    {"highest edge of 10m", From::adif, "", "29.7", "10m"},
    {"lowest edge of 23cm", From::adif, "", "1240", "23cm"},
    {"highest edge of submm", From::adif, "", "7500000", "submm"},
    {"above every band", From::adif, "", "7500000.001", ""},
    {"Cabrillo kHz", From::cabrillo, "", "14025", "20m"},
    {"Cabrillo kHz of 160m", From::cabrillo, "", "1800", "160m"},
    {"Cabrillo kHz with a fraction", From::cabrillo, "", "7025.5", "40m"},
    {"Cabrillo 50", From::cabrillo, "", "50", "6m"},
    {"Cabrillo 70", From::cabrillo, "", "70", "4m"},
    {"Cabrillo 144", From::cabrillo, "", "144", "2m"},
    {"Cabrillo 222", From::cabrillo, "", "222", "1.25m"},
    {"Cabrillo 432", From::cabrillo, "", "432", "70cm"},
    {"Cabrillo 902", From::cabrillo, "", "902", "33cm"},
    {"Cabrillo 1.2G", From::cabrillo, "", "1.2G", "23cm"},
    {"Cabrillo 10g in lower case", From::cabrillo, "", "10g", "3cm"},
    {"Cabrillo 241G", From::cabrillo, "", "241G", "1mm"},
    {"Cabrillo LIGHT", From::cabrillo, "", "light", "light"},
    {"Cabrillo kHz on VHF", From::cabrillo, "", "144300", "2m"},
    {"Cabrillo kHz on 6m", From::cabrillo, "", "50125", "6m"},
    {"Cabrillo kHz between bands", From::cabrillo, "", "14500", ""},
    {"Cabrillo empty", From::cabrillo, "", "", ""},
    {"Cabrillo unknown designator", From::cabrillo, "", "3G", ""},
};

class BandOfRecord : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandOfRecord, IsToldFromTheRawTexts) {
    const BandCase& c = GetParam();
    const Band band = c.from == From::adif ? adifBand(c.band, c.freq) : cabrilloBand(c.freq);
    EXPECT_EQ(band == noBand ? std::string() : std::string(bandName(band)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandOfRecord, ::testing::ValuesIn(bandCases),
                         [](const auto& info) { return caseName(info.param.description); });

TEST(BandTable, NamesTheBandsInTheTablesOrder) {
    EXPECT_EQ(bandName(0), "2190m");
    EXPECT_LT(adifBand("160m", ""), adifBand("40m", ""));
    EXPECT_LT(adifBand("2m", ""), adifBand("70cm", ""));
    EXPECT_LT(adifBand("submm", ""), cabrilloBand("LIGHT"));
    EXPECT_EQ(bandName(noBand), "");
}

TEST(ModeText, IsTheModeInUpperCase) {
    EXPECT_EQ(modeText("cw"), "CW");
    EXPECT_EQ(modeText(" Ssb "), "SSB");
    EXPECT_EQ(modeText("ph"), "PH");
    EXPECT_EQ(modeText(""), "");
}

struct DayCase {
    const char* text;
    Day expected;
};

TEST(DayOf, ReadsBothFormsAndRefusesOthers) {
    const DayCase cases[] = {
        {"20240131", 20240131}, {"2024-01-31", 20240131}, {" 20241231 ", 20241231},
        {"2024-1-31", noDay},   {"20241301", noDay},      {"20240100", noDay},
        {"2024013", noDay},     {"2024/01/31", noDay},    {"", noDay},
        {"2024-01-3x", noDay},  {"20230229", noDay},      {"2024-02-29", 20240229},
    };
    for (const DayCase& c : cases) {
        EXPECT_EQ(dayOf(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(dayText(20240131), "2024-01-31");
}

} // namespace
