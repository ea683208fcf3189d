#include "logs/record_facts.h"

#include "logs/record_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// A band of the table with its edges in hertz, from ADIF's Band enumeration.
struct BandEdges {
    std::string_view name;
    std::uint64_t lowest;
    std::uint64_t highest;
};

constexpr std::array<BandEdges, bandCount> bands = {{
    {"2190m", 135'700, 137'800},
    {"630m", 472'000, 479'000},
    {"560m", 501'000, 504'000},
    {"160m", 1'800'000, 2'000'000},
    {"80m", 3'500'000, 4'000'000},
    {"60m", 5'060'000, 5'450'000},
    {"40m", 7'000'000, 7'300'000},
    {"30m", 10'100'000, 10'150'000},
    {"20m", 14'000'000, 14'350'000},
    {"17m", 18'068'000, 18'168'000},
    {"15m", 21'000'000, 21'450'000},
    {"12m", 24'890'000, 24'990'000},
    {"10m", 28'000'000, 29'700'000},
    {"8m", 40'000'000, 45'000'000},
    {"6m", 50'000'000, 54'000'000},
    {"5m", 54'000'001, 69'900'000},
    {"4m", 70'000'000, 71'000'000},
    {"2m", 144'000'000, 148'000'000},
    {"1.25m", 222'000'000, 225'000'000},
    {"70cm", 420'000'000, 450'000'000},
    {"33cm", 902'000'000, 928'000'000},
    {"23cm", 1'240'000'000, 1'300'000'000},
    {"13cm", 2'300'000'000, 2'450'000'000},
    {"9cm", 3'300'000'000, 3'500'000'000},
    {"6cm", 5'650'000'000, 5'925'000'000},
    {"3cm", 10'000'000'000, 10'500'000'000},
    {"1.25cm", 24'000'000'000, 24'250'000'000},
    {"6mm", 47'000'000'000, 47'200'000'000},
    {"4mm", 75'500'000'000, 81'000'000'000},
    {"2.5mm", 119'980'000'000, 123'000'000'000},
    {"2mm", 134'000'000'000, 149'000'000'000},
    {"1mm", 241'000'000'000, 250'000'000'000},
    {"submm", 300'000'000'000, 7'500'000'000'000},
    {"light", 0, 0}, // no frequency of ADIF's table: told only by its name
}};

// Cabrillo's designators of the bands above 30 MHz.
struct Designator {
    std::string_view text;
    std::string_view band;
};

constexpr std::array<Designator, 18> designators = {{
    {"50", "6m"},
    {"70", "4m"},
    {"144", "2m"},
    {"222", "1.25m"},
    {"432", "70cm"},
    {"902", "33cm"},
    {"1.2G", "23cm"},
    {"2.3G", "13cm"},
    {"3.4G", "9cm"},
    {"5.7G", "6cm"},
    {"10G", "3cm"},
    {"24G", "1.25cm"},
    {"47G", "6mm"},
    {"75G", "4mm"},
    {"122G", "2.5mm"},
    {"134G", "2mm"},
    {"241G", "1mm"},
    {"LIGHT", "light"},
}};

Band bandNamed(std::string_view name) {
    const auto* found = std::find_if(bands.begin(), bands.end(), [&](const BandEdges& band) {
        return equalIgnoringCase(band.name, name);
    });
    return found == bands.end() ? noBand : static_cast<Band>(found - bands.begin());
}

// A frequency in thousandths of a hertz, and whether digits beyond them were not all zero.
struct Frequency {
    std::uint64_t millihertz = 0;
    bool beyond = false;
};

// A decimal number of units of 10^scale millihertz: digits with at most one point.
std::optional<Frequency> frequencyOf(std::string_view text, int scale) {
    constexpr int integerDigitsAtMost = 10;
    Frequency frequency;
    int integerDigits = 0;
    int fractionDigits = -1; // none before the point
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        anyDigit = true;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (fractionDigits < 0) {
            if (++integerDigits > integerDigitsAtMost) {
                return std::nullopt;
            }
            frequency.millihertz = frequency.millihertz * 10 + digit;
        } else if (fractionDigits < scale) {
            frequency.millihertz = frequency.millihertz * 10 + digit;
            ++fractionDigits;
        } else {
            frequency.beyond = frequency.beyond || digit != 0;
        }
    }
    for (int i = std::max(fractionDigits, 0); i < scale; ++i) {
        frequency.millihertz *= 10;
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    return frequency;
}

Band bandHolding(const Frequency& frequency) {
    for (Band band = 0; band < bandCount; ++band) {
        const std::uint64_t lowest = bands[band].lowest * 1000;
        const std::uint64_t highest = bands[band].highest * 1000;
        if (frequency.millihertz >= lowest &&
            (frequency.millihertz < highest ||
             (frequency.millihertz == highest && !frequency.beyond))) {
            return band;
        }
    }
    return noBand;
}

constexpr int megahertzScale = 9;
constexpr int kilohertzScale = 6;

} // namespace

std::string_view bandName(Band band) {
    return band < bandCount ? bands[band].name : std::string_view();
}

Band adifBand(std::string_view band, std::string_view freq) {
    if (const Band named = bandNamed(trimBlanks(band)); named != noBand) {
        return named;
    }
    const std::optional<Frequency> frequency = frequencyOf(trimBlanks(freq), megahertzScale);
    return frequency ? bandHolding(*frequency) : noBand;
}

Band cabrilloBand(std::string_view frequency) {
    frequency = trimBlanks(frequency);
    for (const Designator& designator : designators) {
        if (equalIgnoringCase(designator.text, frequency)) {
            return bandNamed(designator.band);
        }
    }
    const std::optional<Frequency> kilohertz = frequencyOf(frequency, kilohertzScale);
    return kilohertz ? bandHolding(*kilohertz) : noBand;
}

std::string modeText(std::string_view mode) {
    std::string text(trimBlanks(mode));
    std::transform(text.begin(), text.end(), text.begin(), upperCaseLetter);
    return text;
}

unsigned lastDayOf(unsigned year, unsigned month) {
    constexpr std::array<unsigned, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

Day calendarDay(unsigned year, unsigned month, unsigned day) {
    if (month < 1 || month > 12 || day < 1 || day > lastDayOf(year, month)) {
        return noDay;
    }
    return year * 10000 + month * 100 + day;
}

Day dayOf(std::string_view date) {
    date = trimBlanks(date);
    std::string digits;
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        digits.append(date.substr(0, 4)).append(date.substr(5, 2)).append(date.substr(8, 2));
    } else if (date.size() == 8) {
        digits = date;
    }
    if (digits.size() != 8 || !allDigits(digits)) {
        return noDay;
    }
    return calendarDay(numberOf(digits.substr(0, 4)), numberOf(digits.substr(4, 2)),
                       numberOf(digits.substr(6, 2)));
}

std::string dayText(Day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", day / 10000, day / 100 % 100, day % 100);
    return text;
}

RecordFacts factsOf(LogFormat format, const LogRecord& record) {
    RecordFacts facts;
    facts.band = format == LogFormat::cabrillo ? cabrilloBand(record.freq)
                                               : adifBand(record.band, record.freq);
    facts.mode = trimBlanks(record.mode);
    facts.day = dayOf(record.date);
    return facts;
}
