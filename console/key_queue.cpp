#include "console/key_queue.h"

#include <algorithm>
#include <string>

#include "console/console_session.h"
#include "console/key_decoder.h"

namespace KeyQueue {
namespace {

std::string typed;
std::int64_t typedAt = 0; // when the last byte arrived

KeyDecoder::Decoded decodeFront() {
    TerminalPort& port = ConsoleSession::port();
    const bool settled = port.now() - typedAt >= escWaitMs;
    return KeyDecoder::decodeKey(typed, settled, port.eraseCode());
}

// Reads what the terminal has sent.
void fill() {
    TerminalPort& port = ConsoleSession::port();
    const std::string bytes = port.read();
    if (!bytes.empty()) {
        typed += bytes;
        typedAt = port.now();
    }
}

// The key at the front, reading from the terminal only when the bytes held make none.
KeyDecoder::Decoded frontKey() {
    KeyDecoder::Decoded decoded = decodeFront();
    if (decoded.outcome != KeyDecoder::Outcome::key) {
        fill();
        decoded = decodeFront();
    }
    return decoded;
}

} // namespace

bool ready() {
    return frontKey().outcome == KeyDecoder::Outcome::key;
}

std::optional<KeyUnit> take() {
    const KeyDecoder::Decoded decoded = frontKey();
    if (decoded.outcome != KeyDecoder::Outcome::key) {
        return std::nullopt;
    }
    typed.erase(0, decoded.length);
    return decoded.unit;
}

int settleWaitMs() {
    if (typed.empty()) {
        return -1;
    }
    const std::int64_t waited = ConsoleSession::port().now() - typedAt;
    return static_cast<int>(std::clamp<std::int64_t>(escWaitMs - waited, 1, escWaitMs));
}

void clear() {
    typed.clear();
}

} // namespace KeyQueue
