#include "console/posix/key_decoder.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "console/pc_keys.h"

namespace KeyDecoder {
namespace {

using PcKeys::Key;

constexpr char esc = 27;
constexpr std::size_t longestSequence = 32;

constexpr int shift = PcKeys::shift, alt = PcKeys::alt, ctrl = PcKeys::ctrl;
constexpr int meta = 8; // xterm's Meta, taken as Alt

// A key as a sequence names it, with the modifiers the sequence itself implies.
struct NamedKey {
    std::optional<Key> key;
    int modifiers = 0;
};

// Keys named by the number of a sequence ending in "~" (or rxvt's "$", "^", "@"). 25 to 34 are
// F13 to F20 of VT220, rxvt and the Linux console: Shift with F3 to F10.
struct NumberedKey {
    int number;
    Key key;
    int modifiers;
};
constexpr NumberedKey numberedKeys[] = {
    {1, Key::home, 0},    {2, Key::insert, 0},   {3, Key::del, 0},     {4, Key::end, 0},
    {5, Key::pageUp, 0},  {6, Key::pageDown, 0}, {7, Key::home, 0},    {8, Key::end, 0},
    {11, Key::f1, 0},     {12, Key::f2, 0},      {13, Key::f3, 0},     {14, Key::f4, 0},
    {15, Key::f5, 0},     {17, Key::f6, 0},      {18, Key::f7, 0},     {19, Key::f8, 0},
    {20, Key::f9, 0},     {21, Key::f10, 0},     {23, Key::f11, 0},    {24, Key::f12, 0},
    {25, Key::f3, shift}, {26, Key::f4, shift},  {28, Key::f5, shift}, {29, Key::f6, shift},
    {31, Key::f7, shift}, {32, Key::f8, shift},  {33, Key::f9, shift}, {34, Key::f10, shift},
};

// Keys named by the final letter of a CSI or SS3 sequence; rxvt's lower-case arrows are Shift
// (CSI) and Ctrl (SS3) arrows.
struct LetterKey {
    char final;
    Key key;
    int csiModifiers;
    int ss3Modifiers;
};
constexpr LetterKey letterKeys[] = {
    {'A', Key::up, 0, 0},           {'B', Key::down, 0, 0},        {'C', Key::right, 0, 0},
    {'D', Key::left, 0, 0},         {'H', Key::home, 0, 0},        {'F', Key::end, 0, 0},
    {'E', Key::centre, 0, 0},       {'G', Key::centre, 0, 0},      {'P', Key::f1, 0, 0},
    {'Q', Key::f2, 0, 0},           {'R', Key::f3, 0, 0},          {'S', Key::f4, 0, 0},
    {'Z', Key::backTab, 0, 0},      {'a', Key::up, shift, ctrl},   {'b', Key::down, shift, ctrl},
    {'c', Key::right, shift, ctrl}, {'d', Key::left, shift, ctrl},
};

// The finals of numbered keys: xterm's "~", and rxvt's "$", "^", "@" for Shift, Ctrl and both.
struct NumberedFinal {
    char final;
    int modifiers;
};
constexpr NumberedFinal numberedFinals[] = {
    {'~', 0}, {'$', shift}, {'^', ctrl}, {'@', ctrl | shift}};

// Alt with the digit row: 1 to 0, "-" and "=" have consecutive scan codes; Alt+Backspace 14.
constexpr const char* altDigitRow = "1234567890-=";
constexpr unsigned char altDigitFirst = 120;
constexpr unsigned char altBackspace = 14;

// The Linux console's F1 to F5: ESC [ [ and a letter.
constexpr Key linuxFunctionKeys[] = {Key::f1, Key::f2, Key::f3, Key::f4, Key::f5};

Decoded extended(unsigned char scanCode, std::size_t length) {
    return {Outcome::key, KeyUnit{0, scanCode}, length};
}

Decoded character(unsigned char code, std::size_t length) {
    return {Outcome::key, KeyUnit{code, 0}, length};
}

Decoded extended(NamedKey named, int modifiers, std::size_t length) {
    if (!named.key) {
        return extended(unknownKey, length);
    }
    modifiers |= named.modifiers;
    if (modifiers & meta) {
        modifiers |= alt;
    }
    return {Outcome::key, PcKeys::unit(*named.key, modifiers), length};
}

NamedKey numberedKey(int number) {
    for (const NumberedKey& k : numberedKeys) {
        if (k.number == number) {
            return {k.key, k.modifiers};
        }
    }
    return {};
}

NamedKey letterKey(char final, bool ss3) {
    for (const LetterKey& k : letterKeys) {
        if (k.final == final) {
            return {k.key, ss3 ? k.ss3Modifiers : k.csiModifiers};
        }
    }
    return {};
}

// The keypad in application mode sends SS3 sequences for its characters.
int keypadCharacter(char final) {
    if (final == 'M') {
        return 13;
    }
    if (final == 'X') {
        return '=';
    }
    if (final >= 'j' && final <= 'y') {
        return "*+,-./0123456789"[final - 'j'];
    }
    return -1;
}

// Parameters of a sequence: the key number and the xterm modifier parameter (1 + modifiers).
struct Parameters {
    int number = 1;
    int modifiers = 0;
    bool plain = true; // only digits and semicolons
};

Parameters parseParameters(std::string_view text) {
    Parameters p;
    if (text.find_first_not_of("0123456789;") != std::string_view::npos) {
        p.plain = false;
        return p;
    }
    const std::size_t semicolon = text.find(';');
    const std::string_view first = text.substr(0, semicolon);
    if (!first.empty()) {
        std::from_chars(first.data(), first.data() + first.size(), p.number);
    }
    if (semicolon != std::string_view::npos) {
        const std::string_view second = text.substr(semicolon + 1);
        int value = 1;
        std::from_chars(second.data(), second.data() + second.size(), value);
        p.modifiers = value > 1 ? value - 1 : 0;
    }
    return p;
}

bool isParameter(char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediate(char c) {
    return c >= 0x20 && c <= 0x2F && c != '$';
}
bool isFinal(char c) {
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}

Decoded unfinished(std::size_t available, bool settled) {
    if (settled || available >= longestSequence) {
        return extended(unknownKey, available);
    }
    return {Outcome::incomplete, {}, 0};
}

Decoded linuxFunctionKey(std::string_view bytes, bool settled, int modifiers) {
    if (bytes.size() < 4) {
        return unfinished(bytes.size(), settled);
    }
    if (bytes[3] >= 'A' && bytes[3] <= 'E') {
        return extended(NamedKey{linuxFunctionKeys[bytes[3] - 'A']}, modifiers, 4);
    }
    return extended(unknownKey, 4);
}

// ESC [ parameters intermediates final. modifiers come from an ESC prefix (Alt).
Decoded controlSequence(std::string_view bytes, bool settled, int modifiers) {
    if (bytes.size() > 2 && bytes[2] == '[') {
        return linuxFunctionKey(bytes, settled, modifiers);
    }
    std::size_t i = 2;
    while (i < bytes.size() && isParameter(bytes[i])) {
        ++i;
    }
    const std::size_t parametersEnd = i;
    while (i < bytes.size() && isIntermediate(bytes[i])) {
        ++i;
    }
    if (i == bytes.size()) {
        return unfinished(i, settled);
    }
    if (!isFinal(bytes[i])) {
        return extended(unknownKey, i); // broken off: the stray byte is read on its own
    }
    const Parameters p = parseParameters(bytes.substr(2, parametersEnd - 2));
    const char final = bytes[i];
    const std::size_t length = i + 1;
    if (!p.plain || parametersEnd != i) {
        return extended(unknownKey, length);
    }
    modifiers |= p.modifiers;
    for (const NumberedFinal& f : numberedFinals) {
        if (f.final == final) {
            return extended(numberedKey(p.number), modifiers | f.modifiers, length);
        }
    }
    return extended(letterKey(final, false), modifiers, length);
}

// The PC scan code of Alt with a character key.
unsigned char altScanCode(char c) {
    static constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr unsigned char firsts[] = {16, 30, 44};
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (int r = 0; r < 3; ++r) {
        if (const char* at = std::strchr(rows[r], lower); at != nullptr && lower != 0) {
            return static_cast<unsigned char>(firsts[r] + (at - rows[r]));
        }
    }
    if (const char* at = std::strchr(altDigitRow, c); at != nullptr && c != 0) {
        return static_cast<unsigned char>(altDigitFirst + (at - altDigitRow));
    }
    return c == 127 ? altBackspace : unknownKey;
}

// ESC O, an optional modifier digit (Konsole), one final byte.
Decoded singleShift(std::string_view bytes, bool settled, int modifiers) {
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        ++i;
    }
    if (i == bytes.size()) {
        return i == 2 && settled ? extended(altScanCode('O'), 2) : unfinished(i, settled);
    }
    const char final = bytes[i];
    if (final < 0x40 || final > 0x7E) {
        return extended(unknownKey, i);
    }
    const std::string_view digits = bytes.substr(2, i - 2);
    int value = 1;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (const int c = keypadCharacter(final); c >= 0 && digits.empty() && modifiers == 0) {
        return character(static_cast<unsigned char>(c), i + 1);
    }
    modifiers |= value > 1 ? value - 1 : 0;
    return extended(letterKey(final, true), modifiers, i + 1);
}

Decoded escapeSequence(std::string_view bytes, bool settled, int modifiers);

// ESC ESC and a sequence: rxvt's Alt with a key that sends a sequence.
Decoded altSequence(std::string_view bytes, bool settled) {
    if (bytes.size() < 3) {
        return settled ? character(esc, 1) : Decoded{Outcome::incomplete, {}, 0};
    }
    if (bytes[2] != '[' && bytes[2] != 'O') {
        return character(esc, 1);
    }
    Decoded inner = escapeSequence(bytes.substr(1), settled, alt);
    inner.length += inner.outcome == Outcome::key ? 1 : 0;
    return inner;
}

Decoded escapeSequence(std::string_view bytes, bool settled, int modifiers) {
    if (bytes.size() == 1) {
        return settled ? character(esc, 1) : Decoded{Outcome::incomplete, {}, 0};
    }
    const char next = bytes[1];
    if (next == '[') {
        return controlSequence(bytes, settled, modifiers);
    }
    if (next == 'O') {
        return singleShift(bytes, settled, modifiers);
    }
    if (next == esc && modifiers == 0) {
        return altSequence(bytes, settled);
    }
    if (const auto c = static_cast<unsigned char>(next); c >= 0x20 && c <= 0x7F) {
        return extended(altScanCode(next), 2);
    }
    return character(esc, 1);
}

} // namespace

Decoded decodeKey(std::string_view bytes, bool settled, unsigned char eraseCode) {
    if (bytes.empty()) {
        return {};
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) {
        return escapeSequence(bytes, settled, 0);
    }
    if (first == 127 ||
        (first == eraseCode && first != 0 && first < 32 && first != 13 && first != esc)) {
        return character(8, 1);
    }
    if (first == 0) {
        return extended(3, 1); // Ctrl+@, as a PC keyboard gives it
    }
    return character(first, 1);
}

} // namespace KeyDecoder
