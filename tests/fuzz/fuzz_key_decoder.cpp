// The key decoder on arbitrary byte streams arriving in arbitrary pieces, as a terminal sends
// them: it never crashes, never loops, and takes every byte into some key. The same stream then
// goes, as key units, through the key poll with function-key texts on the fake console.
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_input.h"
#include "console/posix/key_bytes.h"
#include "console/posix/key_decoder.h"
#include "console_testing.h"
#include "fuzz_support.h"

namespace {

// Cuts the stream into arrivals at the bytes that the cut mask selects.
std::vector<std::string> arrivals(const std::string& stream, std::uint8_t cutMask) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        pieces.back() += stream[i];
        if ((cutMask >> (i % 8) & 1) != 0) {
            pieces.emplace_back();
        }
    }
    return pieces;
}

// Decodes as the key queue does: the bytes held are decoded while more may follow, and as settled
// when none follow or when the terminal pauses before the next piece (the pause mask).
void decodeAll(const std::vector<std::string>& pieces, unsigned char eraseCode,
               std::uint8_t pauseMask) {
    std::size_t total = 0;
    for (const std::string& piece : pieces) {
        total += piece.size();
    }
    std::string held;
    std::size_t nextPiece = 0;
    std::size_t consumed = 0;
    // Every step takes a key, takes in a piece, or settles what is held, so this bounds a
    // decoder that would make no progress.
    for (std::size_t steps = 0; steps <= 3 * total + pieces.size(); ++steps) {
        const bool lastPiece = nextPiece == pieces.size();
        const bool settled = lastPiece || (pauseMask >> (nextPiece % 8) & 1) != 0;
        const KeyDecoder::Decoded decoded = KeyDecoder::decodeKey(held, settled, eraseCode);
        FUZZ_CHECK((decoded.outcome == KeyDecoder::Outcome::nothing) == held.empty());
        if (decoded.outcome == KeyDecoder::Outcome::key) {
            FUZZ_CHECK(decoded.length >= 1 && decoded.length <= held.size());
            held.erase(0, decoded.length);
            consumed += decoded.length;
            continue;
        }
        FUZZ_CHECK(!settled || held.empty()); // settled bytes always make a key
        if (lastPiece) {
            FUZZ_CHECK(consumed == total);
            return;
        }
        held += pieces[nextPiece++];
    }
    FUZZ_CHECK(!"the decoder made no progress");
}

// The same pieces taken as key units, each piece settled before the next arrives, and polled
// with function-key texts on the fake console until no key is left.
void pollAll(const std::vector<std::string>& pieces, std::size_t bytes, unsigned char eraseCode) {
    ConsoleTesting::useFakeConsole();
    KeyInput::assignFunctionKey(1, "@");
    KeyInput::assignFunctionKey(2, "a longer text!!"); // 15 characters, the most a key holds
    KeyBytes held;
    std::int64_t now = 0;
    for (const std::string& piece : pieces) {
        held.add(piece, now);
        now += KeyBytes::escWaitMs;
        while (const std::optional<KeyUnit> unit = held.take(now, eraseCode)) {
            ConsoleTesting::typeUnit(*unit);
        }
    }
    FUZZ_CHECK(held.settleWaitMs(now) == -1); // settled bytes always make keys
    for (std::size_t polls = 0; polls <= 15 * bytes; ++polls) {
        if (!KeyInput::pollKey()) {
            return;
        }
    }
    FUZZ_CHECK(!"the key poll never ran dry");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const unsigned char eraseCode = input.byte();
    const std::uint8_t cutMask = input.byte();
    const std::uint8_t pauseMask = input.byte();
    const std::string stream = input.rest();
    const std::vector<std::string> pieces = arrivals(stream, cutMask);
    decodeAll(pieces, eraseCode, pauseMask);
    pollAll(pieces, stream.size(), eraseCode);
    return 0;
}
