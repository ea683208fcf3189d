#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// A parameterised case's name from its description, as gtest allows it: letters and digits
// kept, each word capitalised, spaces and "+" dropped, any other byte spelled as "_" and its
// hexadecimal code ("Shift+F1" -> "ShiftF1", "Alt+=" -> "Alt_3D").
inline std::string caseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '+') {
            wordStart = true;
        } else if (std::isalnum(byte) != 0) {
            name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
            wordStart = false;
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "_%02X", byte);
            name += code;
            wordStart = false;
        }
    }
    return name;
}
