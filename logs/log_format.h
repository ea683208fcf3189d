#pragma once

#include "files/line_file.h"

#include <cstddef>
#include <string_view>

// How a log is read: as lines (any text), or as the records of an ADIF or a Cabrillo log.
enum class LogFormat { lines, adif, cabrillo };

// The log's first bytes that its format is told from.
constexpr std::size_t formatBytes = std::size_t{64} * 1024;

// The format of a log that starts with these bytes (at most formatBytes of them are looked at).
// ADIF: after a UTF-8 byte-order mark and blanks, tabs and line ends, a well-formed data
// specifier, <EOR> or <EOH>; or, whatever the first byte, an <EOH> or a CALL field and an
// <EOR> among the tags within formatBytes, fields read by their lengths. Cabrillo: the first
// line that is not blank starts with START-OF-LOG: (any case). Every other log is read as
// lines.
LogFormat recognizeLogFormat(std::string_view start);

// The format of the open log, from its first bytes; reading then starts again at the first byte.
LogFormat recognizeLogFormat(LineFile& log);
