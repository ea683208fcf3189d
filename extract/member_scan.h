#pragma once

#include "files/line_file.h"
#include "logs/record_sink.h"

#include <string_view>
#include <vector>

// One member's pass over the log: reads the log from where it stands to its end and hands every
// line that MatchRules accepts for one of the member's calls to onRecord, once and in log order.
// With uniqueOnly it stops reading at the first accepted line. Fails as reading the log line by
// line would, at the same line: the lines accepted before a failure have been handed on. Calls
// heartbeat before each read. A byte-order mark at the start of the log is no part of the first
// line's text, but the line is handed on with it.
void findMemberRecords(LineFile& log, const std::vector<std::string_view>& calls,
                       std::string_view modeFilter, bool uniqueOnly, const RecordSink& onRecord,
                       const Heartbeat& heartbeat);

// The bytes of a line found in text, the part of lines after a byte-order mark: the first line
// gets the mark back, since a line is copied with the bytes it has.
std::string_view withByteOrderMark(std::string_view lines, std::string_view text,
                                   std::string_view line);
