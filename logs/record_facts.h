#pragma once

#include "logs/log_format.h"
#include "logs/record_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the award jobs tell of a record from its raw texts: the band it was made on, its mode
// and its day. A text that tells nothing gives noBand, an empty mode or noDay.

// A band by its place in ADIF's band table, lowest first; Cabrillo's LIGHT comes last.
using Band = std::uint8_t;
inline constexpr Band noBand = 0xFF;
inline constexpr Band bandCount = 34;

// The band's name as ADIF writes it ("20m", "70cm"), or "light".
std::string_view bandName(Band band);

// ADIF: the BAND field's band (its name in any case) or, when it names none, the band whose
// edges (both included) hold the FREQ field's megahertz.
Band adifBand(std::string_view band, std::string_view freq);

// Cabrillo's frequency field: kilohertz, or one of the designators of the bands above 30 MHz
// (50, 144, 1.2G ... LIGHT, any case).
Band cabrilloBand(std::string_view frequency);

// The mode as the jobs compare and list it: in upper case.
std::string modeText(std::string_view mode);

// A day as the number YYYYMMDD.
using Day = std::uint32_t;
inline constexpr Day noDay = 0;

// The number of days of the month in the year.
unsigned lastDayOf(unsigned year, unsigned month);

// The day, or noDay when the month or the day is not one of the calendar's.
Day calendarDay(unsigned year, unsigned month, unsigned day);

// A date written YYYYMMDD (ADIF) or YYYY-MM-DD (Cabrillo); noDay for any other text, and for a
// day the calendar does not have.
Day dayOf(std::string_view date);

// The day as YYYY-MM-DD.
std::string dayText(Day day);

// What the jobs tell of one record of a log of the format.
struct RecordFacts {
    Band band = noBand;
    std::string_view mode; // as the log has it; empty: none
    Day day = noDay;
};

RecordFacts factsOf(LogFormat format, const LogRecord& record);
