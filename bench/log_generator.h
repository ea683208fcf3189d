#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deterministic test data for the benchmark: a station log in a contest-export column format
// (CR LF line ends, portable and mobile suffixes, some "via" notes, modes CW SSB FT8 RTTY) and
// membership lists drawn from the same calls, with spaces around some of them and some calls
// that the log never holds. The same arguments always give the same bytes.
//
// The log's calls come from a pool of 120,000 distinct calls; a few are worked very often
// (the most frequent one on about 2% of the lines), most only once or twice.

struct GeneratedLog {
    std::size_t lines = 0;
    std::vector<std::string> mostFrequent; // the most often worked calls, most frequent first
};

// Writes about targetBytes of contact lines and names its `frequent` most often worked calls.
GeneratedLog generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed,
                         std::size_t frequent);

// A list of `members` distinct calls: 85% from the pool, drawn alike, the rest calls that the
// log never holds. Returns the calls, without the spaces that some list lines put around them.
std::vector<std::string> generateList(const std::string& path, std::size_t members,
                                      std::uint64_t seed);

// A list of the given calls, in that order, with spaces around some of them.
void writeList(const std::string& path, const std::vector<std::string>& calls, std::uint64_t seed);
