#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Deterministic test data for the benchmark: a station log in a contest-export column format
// (CR LF line ends, portable and mobile suffixes, some "via" notes, modes CW SSB FT8 RTTY) and
// a membership list drawn from the same calls, with spaces around some of them and some calls
// that the log never holds. The same seed always gives the same bytes.

// Writes about targetBytes of contact lines and returns how many lines the log holds.
std::size_t generateLog(const std::string& path, std::size_t targetBytes, std::uint64_t seed);
void generateList(const std::string& path, std::size_t members, std::uint64_t seed);
