/*
 * Keeps raw bytes with one arrival time for all of them, and decodes afresh from the front at each
 * question, so holdsKey and take agree for the same time and erase code.
 */
#include "console/posix/key_bytes.h"

#include <algorithm>

#include "console/posix/key_decoder.h"

void KeyBytes::add(std::string_view bytes, std::int64_t now) {
    if (!bytes.empty()) {
        typed_ += bytes;
        typedAt_ = now;
    }
}

bool KeyBytes::holdsKey(std::int64_t now, unsigned char eraseCode) const {
    return decodeFront(now, eraseCode).outcome == KeyDecoder::Outcome::key;
}

std::optional<KeyUnit> KeyBytes::take(std::int64_t now, unsigned char eraseCode) {
    const KeyDecoder::Decoded decoded = decodeFront(now, eraseCode);
    if (decoded.outcome != KeyDecoder::Outcome::key) {
        return std::nullopt;
    }
    typed_.erase(0, decoded.length);
    return decoded.unit;
}

int KeyBytes::settleWaitMs(std::int64_t now) const {
    if (typed_.empty()) {
        return -1;
    }
    // With the last byte at 100 and now 115, 25 ms remain. The lower bound of 1 keeps an overdue
    // wait from turning into the -1 of an empty buffer.
    return static_cast<int>(std::clamp<std::int64_t>(escWaitMs - (now - typedAt_), 1, escWaitMs));
}

KeyDecoder::Decoded KeyBytes::decodeFront(std::int64_t now, unsigned char eraseCode) const {
    return KeyDecoder::decodeKey(typed_, now - typedAt_ >= escWaitMs, eraseCode);
}
