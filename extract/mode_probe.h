#pragma once

#include "files/line_file.h"
#include "logs/member.h"
#include "logs/record_reader.h"
#include "logs/record_sink.h"

#include <cstddef>
#include <span>

// How many of the list's first members the look without the mode filter takes.
constexpr std::size_t probedMembers = std::size_t{1} << 16;

// Whether one of the members has a line or a record in the log, read on from where it stands
// (as records when `records` is not null), when the mode filter is left out: then the filter
// is why a run with it found nothing. Stops at the first; calls heartbeat between steps. A
// failure of the log leaves the answer no.
bool foundWithoutModeFilter(std::span<const Member> members, LineFile& log, RecordReader* records,
                            const Heartbeat& heartbeat);
