#pragma once

#include <optional>
#include <string_view>

#include "console/console_port.h"

// Parts of the POSIX console that tests check on their own.
namespace PosixConsole {

// Whether a locale name (LC_ALL, else LC_CTYPE, else LANG) selects UTF-8: its codeset, between
// the dot and an optional @modifier, is UTF-8 or utf8 in any case.
bool localeIsUtf8(std::string_view name);

// The size in a cursor position report (ESC [ row ; column R) found in bytes, with the report's
// place; nothing when bytes hold no whole report.
struct SizeReport {
    ConsoleSize size;
    std::size_t at = 0;
    std::size_t length = 0;
};
std::optional<SizeReport> findSizeReport(std::string_view bytes);

} // namespace PosixConsole
