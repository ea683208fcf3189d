#pragma once

#include <cstddef>
#include <string_view>

#include "console/key_unit.h"

// Turns the bytes a terminal sends into key units: escape sequences of xterm and VTE (CSI and
// SS3 forms, with modifier parameters), Konsole, the Linux console, rxvt and VT220, as tmux and
// screen pass them on, become extended keys with their PC scan codes.
namespace KeyDecoder {

enum class Outcome {
    nothing,    // no bytes
    incomplete, // an escape sequence that may still be arriving
    key,
};

struct Decoded {
    Outcome outcome = Outcome::nothing;
    KeyUnit unit;
    std::size_t length = 0; // bytes the key takes from the front of the input
};

// The scan code of an extended key that has no PC code of its own (an unknown sequence).
inline constexpr unsigned char unknownKey = ScanCode::unknown;

// Decodes the key at the front of bytes. While settled is false, bytes that could be the start
// of a longer sequence are incomplete; once the terminal has sent nothing more for a while
// (settled), they are taken as they stand: a lone ESC is the ESC key, any other unfinished
// sequence one unknown extended key. eraseCode is the terminal's erase character, which arrives
// as Backspace like 127 does.
Decoded decodeKey(std::string_view bytes, bool settled, unsigned char eraseCode);

} // namespace KeyDecoder
