#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_unit.h"
#include "console/posix/key_decoder.h"

// The bytes typed at the terminal and not yet taken, decoded into key units. A sequence that is
// still arriving waits for its remaining bytes up to the lone-ESC wait; after it, the bytes are
// taken as they stand (a lone ESC is the ESC key).
class KeyBytes {
  public:
    static constexpr int escWaitMs = 40;

    // Bytes that arrived at now (milliseconds).
    void add(std::string_view bytes, std::int64_t now);
    // The key at the front, if the bytes held make one by now. eraseCode is the terminal's
    // erase character, which arrives as Backspace like 127 does.
    std::optional<KeyUnit> take(std::int64_t now, unsigned char eraseCode);
    bool holdsKey(std::int64_t now, unsigned char eraseCode) const;
    // How long to wait for the rest of an unfinished sequence; -1 when no byte is held.
    int settleWaitMs(std::int64_t now) const;
    void clear() { typed_.clear(); }

  private:
    KeyDecoder::Decoded decodeFront(std::int64_t now, unsigned char eraseCode) const;

    std::string typed_;
    std::int64_t typedAt_ = 0; // when the last byte arrived
};
