#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deterministic test data for the benchmark: a station log of text lines (CR LF line ends;
// contest-export lines and general log lines with names; portable, mobile and abroad forms of
// the calls; some "via" notes), the same contacts as ADIF and Cabrillo exports, and membership
// lists, with spaces around some of their calls. The same arguments
// always give the same bytes.
//
// Calls are drawn from about 400 prefixes whose frequencies follow a power law, as in real
// logs. The log's calls come from a pool of 200,000 distinct calls; a few are worked very often
// (the most frequent one on about 1.5% of the lines), most only once or twice. Lists draw 30%
// of their calls from that pool and 70% from a pool of as many calls that no log holds but that
// share the same prefixes.

struct GeneratedLog {
    std::size_t lines = 0;
    std::vector<std::string> mostFrequent; // the most often worked calls, most frequent first
};

// Writes about targetBytes of contact lines and names its `frequent` most often worked calls.
GeneratedLog generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         std::size_t frequent);

// The layouts of exported logs: ADIF with one line a record, with two lines a record (QSO_DATE
// and <EOR> on the second) or with one field a line, a Cabrillo contest log, and a Cabrillo log
// whose contacts fill its first megabyte, followed by empty lines up to its size.
enum class ExportLayout {
    adifRecordLines,
    adifTwoLines,
    adifFieldLines,
    cabrillo,
    cabrilloEmptyTrailer
};

// Writes about targetBytes of an exported log, its contacts drawn as generateLog draws them,
// with the own call Q9ZZ in every record (STATION_CALLSIGN and OPERATOR, or the sent call),
// and to plainPath the same contacts as a log of text lines, one line a contact.
void generateExportedLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         ExportLayout layout, const std::string& plainPath);

// A list of `members` calls: 30% from the log's pool, drawn alike, the rest calls that the log
// never holds; distinct up to 200,000 of each. Returns the calls, without the spaces that some
// list lines put around them.
std::vector<std::string> generateList(const std::string& path, std::size_t members,
                                      std::uint64_t seed);

// A list of the given calls, in that order, with spaces around some of them.
void writeList(const std::string& path, const std::vector<std::string>& calls, std::uint64_t seed);
