#pragma once

#include <functional>
#include <string_view>

// Receives one accepted log line or record, without its final line end. The view is valid only
// during the call.
using RecordSink = std::function<void(std::string_view line)>;

// Called between blocks of the work (a block of the log read, a block of kept lines written),
// where only whole lines have been handed on.
using Heartbeat = std::function<void()>;
