/*
 * Turns the bytes a terminal sends into PC key units, one key per call. decodeKey settles single
 * bytes itself and hands anything that starts with ESC to escapeSequence, which picks the CSI,
 * SS3, Alt or double-ESC route. Those routes look the key up by number or letter, merge the
 * modifiers and choose a scan code from the tables. Each key comes with the count of bytes it
 * used, so the rest can be decoded next. An unfinished sequence uses none and needs a new call
 * with more bytes, or with settled true to force a decision.
 */
#include "console/key_decoder.h"

#include <charconv>
#include <cstring>

namespace KeyDecoder {
namespace {

using KeyInput::KeyUnit;

constexpr char esc = 27;
constexpr std::size_t longestSequence = 32;

// The bits match xterm's modifier parameter less one, so a parsed parameter can be merged
// directly: 5 becomes 4, which is ctrl.
enum Modifier { shift = 1, alt = 2, ctrl = 4, meta = 8 };

// The PC scan codes of one extended key, plain and with each modifier.
struct ScanCodes {
    unsigned char plain, shifted, withCtrl, withAlt;
};

constexpr ScanCodes functionKeys[12] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140}};
constexpr ScanCodes up{72, 72, 141, 152}, down{80, 80, 145, 160}, right{77, 77, 116, 157},
    left{75, 75, 115, 155}, home{71, 71, 119, 151}, end{79, 79, 117, 159}, pageUp{73, 73, 132, 153},
    pageDown{81, 81, 118, 161}, insert{82, 82, 146, 162}, del{83, 83, 147, 163},
    centre{76, 76, 143, unknownKey}, backTab{15, 15, 148, 165};

// A key as a sequence names it, with the modifiers the sequence itself implies.
struct NamedKey {
    // Null for a sequence that names no known key; extended then reports unknownKey but still
    // consumes its bytes.
    const ScanCodes* codes = nullptr;
    int modifiers = 0;
};

// A unit with code 0 carries a scan code; character below builds the opposite kind, with scan code
// 0.
Decoded extended(unsigned char scanCode, std::size_t length) {
    return {Outcome::key, KeyUnit{0, scanCode}, length};
}

Decoded character(unsigned char code, std::size_t length) {
    return {Outcome::key, KeyUnit{code, 0}, length};
}

Decoded extended(NamedKey key, int modifiers, std::size_t length) {
    if (key.codes == nullptr) {
        return extended(unknownKey, length);
    }
    modifiers |= key.modifiers;
    const ScanCodes& c = *key.codes;
    // A key has one code per modifier, so combinations are ranked: Alt or Meta, then Ctrl, then
    // Shift. Ctrl+Shift+F1 therefore gives 94, the Ctrl code.
    if (modifiers & (alt | meta)) {
        return extended(c.withAlt, length);
    }
    if (modifiers & ctrl) {
        return extended(c.withCtrl, length);
    }
    return extended(modifiers & shift ? c.shifted : c.plain, length);
}

// Keys named by the number of a sequence ending in "~" (or rxvt's "$", "^", "@"). 25 to 34 are
// F13 to F20 of VT220, rxvt and the Linux console: Shift with F3 to F10.
NamedKey numberedKey(int number) {
    switch (number) {
    case 1:
    case 7:
        return {&home};
    case 2:
        return {&insert};
    case 3:
        return {&del};
    case 4:
    case 8:
        return {&end};
    case 5:
        return {&pageUp};
    case 6:
        return {&pageDown};
    case 23:
        return {&functionKeys[10]};
    case 24:
        return {&functionKeys[11]};
    case 25:
    case 26:
        // The numbering has gaps, so each run has its own offset into the zero-based table: 25
        // gives index 2 (F3), 28 gives index 4 (F5) and 31 below gives index 6 (F7).
        return {&functionKeys[number - 23], shift};
    case 28:
    case 29:
        return {&functionKeys[number - 24], shift};
    }
    if (number >= 11 && number <= 15) {
        return {&functionKeys[number - 11]};
    }
    if (number >= 17 && number <= 21) {
        return {&functionKeys[number - 12]};
    }
    if (number >= 31 && number <= 34) {
        return {&functionKeys[number - 25], shift};
    }
    return {};
}

// Keys named by the final letter of a CSI or SS3 sequence; rxvt's lower-case arrows are Shift
// (CSI) and Ctrl (SS3) arrows.
NamedKey letterKey(char final, bool ss3) {
    switch (final) {
    case 'A':
        return {&up};
    case 'B':
        return {&down};
    case 'C':
        return {&right};
    case 'D':
        return {&left};
    case 'H':
        return {&home};
    case 'F':
        return {&end};
    case 'E':
    case 'G':
        return {&centre};
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return {&functionKeys[final - 'P']};
    case 'Z':
        return {&backTab};
    case 'a':
        return {&up, ss3 ? ctrl : shift};
    case 'b':
        return {&down, ss3 ? ctrl : shift};
    case 'c':
        return {&right, ss3 ? ctrl : shift};
    case 'd':
        return {&left, ss3 ? ctrl : shift};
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
        // The sixteen letters j to y index the sixteen characters: p is at offset 6, which gives
        // 0.
        return "*+,-./0123456789"[final - 'j'];
    }
    return -1;
}

// Parameters of a sequence: the key number and the xterm modifier parameter (1 + modifiers).
struct Parameters {
    // from_chars leaves its target alone when the digits are missing or overflow, so such a number
    // stays 1 and such a modifier parameter means no modifiers.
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
    // The dollar sign lies in the intermediate range but is left out, because rxvt ends shifted
    // keys with it; isFinal accepts it instead.
    return c >= 0x20 && c <= 0x2F && c != '$';
}
bool isFinal(char c) {
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}

Decoded unfinished(std::size_t available, bool settled) {
    // Once the input has settled or has reached the length limit, all the bytes are swallowed as
    // one unknown key, so an endless sequence cannot hold back later keys. Otherwise nothing is
    // consumed.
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
        return extended(NamedKey{&functionKeys[bytes[3] - 'A']}, modifiers, 4);
    }
    return extended(unknownKey, 4);
}

// ESC [ parameters intermediates final. modifiers come from an ESC prefix (Alt).
Decoded controlSequence(std::string_view bytes, bool settled, int modifiers) {
    // The Linux console sends F1 to F5 as ESC [ [ A to E. The second bracket would pass as a final
    // byte below, leaving the letter to be read as typed text.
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
    // Private parameters or intermediates name no key here, yet the whole sequence is consumed so
    // that its tail does not appear as typed characters.
    if (!p.plain || parametersEnd != i) {
        return extended(unknownKey, length);
    }
    modifiers |= p.modifiers;
    switch (final) {
    case '~':
        return extended(numberedKey(p.number), modifiers, length);
    case '$':
        return extended(numberedKey(p.number), modifiers | shift, length);
    case '^':
        return extended(numberedKey(p.number), modifiers | ctrl, length);
    case '@':
        return extended(numberedKey(p.number), modifiers | ctrl | shift, length);
    }
    // ESC [ 1 ; 5 A arrives here with modifiers 4 and length 6: the letter gives up, and ctrl
    // selects code 141.
    return extended(letterKey(final, false), modifiers, length);
}

// The PC scan code of Alt with a character key.
unsigned char altScanCode(char c) {
    static constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr unsigned char firsts[] = {16, 30, 44};
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (int r = 0; r < 3; ++r) {
        // strchr also finds the terminating null, so a zero character must be excluded. For S, the
        // lower-case s is at offset 1 of the second row: 30 + 1 = 31.
        if (const char* at = std::strchr(rows[r], lower); at != nullptr && lower != 0) {
            return static_cast<unsigned char>(firsts[r] + (at - rows[r]));
        }
    }
    if (c >= '1' && c <= '9') {
        return static_cast<unsigned char>(120 + c - '1');
    }
    switch (c) {
    case '0':
        return 129;
    case '-':
        return 130;
    case '=':
        return 131;
    case 127:
        return 14;
    }
    return unknownKey;
}

// ESC O, an optional modifier digit (Konsole), one final byte.
Decoded singleShift(std::string_view bytes, bool settled, int modifiers) {
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        ++i;
    }
    if (i == bytes.size()) {
        // With no more bytes coming, ESC O is Alt with the letter O; if digits followed, it is a
        // broken sequence and an unknown key.
        return i == 2 && settled ? extended(altScanCode('O'), 2) : unfinished(i, settled);
    }
    const char final = bytes[i];
    if (final < 0x40 || final > 0x7E) {
        return extended(unknownKey, i);
    }
    const std::string_view digits = bytes.substr(2, i - 2);
    int value = 1;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Keypad characters count only without digits or modifiers; otherwise the final letter is
    // looked up as a key. ESC O 5 P has value 5, hence ctrl, and gives 94 for Ctrl+F1.
    if (const int c = keypadCharacter(final); c >= 0 && digits.empty() && modifiers == 0) {
        return character(static_cast<unsigned char>(c), i + 1);
    }
    modifiers |= value > 1 ? value - 1 : 0;
    return extended(letterKey(final, true), modifiers, i + 1);
}

Decoded escapeSequence(std::string_view bytes, bool settled, int modifiers);

// ESC ESC and a sequence: rxvt's Alt with a key that sends a sequence.
Decoded altSequence(std::string_view bytes, bool settled) {
    // Two ESC bytes with nothing after them are two presses of the key: the first is returned
    // alone and the second stays for the next call.
    if (bytes.size() < 3) {
        return settled ? character(esc, 1) : Decoded{Outcome::incomplete, {}, 0};
    }
    if (bytes[2] != '[' && bytes[2] != 'O') {
        return character(esc, 1);
    }
    // Drops the first ESC and decodes the rest with alt set. The next byte is [ or O, so this
    // cannot recurse again.
    Decoded inner = escapeSequence(bytes.substr(1), settled, alt);
    // The dropped ESC is added back only for a decoded key, since an incomplete result must keep
    // length 0. ESC ESC [ A has inner length 3 and total 4.
    inner.length += inner.outcome == Outcome::key ? 1 : 0;
    return inner;
}

Decoded escapeSequence(std::string_view bytes, bool settled, int modifiers) {
    // A lone ESC may be the key or the start of a sequence; only settled input tells them apart.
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
    // ESC before a printable character or 127 is Alt with that key. Before other bytes, ESC stands
    // alone and the byte is left for the next call.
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
    // 127 always becomes Backspace. The terminal's own erase code does too, but only as a control
    // character other than 0, Enter and ESC, so that those keys and printable characters keep
    // their meaning.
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
