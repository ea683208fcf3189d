// The Windows command line read as the system keeps it, in UTF-16, rather than through the
// C runtime's arguments, which come in the ANSI code page and lose what it lacks.
#include "frontend/program_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>

namespace {

// The code page of the program's text, in which the file layer hands names to the system.
constexpr UINT textPage = 437;

// The text in code page 437; none when it holds characters the code page lacks. lossy then
// holds it with those characters as "?".
std::optional<std::string> inTextPage(const std::wstring& wide, std::string& lossy) {
    const int length = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(textPage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    BOOL defaulted = FALSE;
    WideCharToMultiByte(textPage, WC_NO_BEST_FIT_CHARS, wide.data(), length, text.data(), size, "?",
                        &defaulted);
    if (defaulted != FALSE) {
        lossy = text;
        return std::nullopt;
    }
    return text;
}

std::optional<std::wstring> shortNameOf(const std::wstring& name) {
    const DWORD size = GetShortPathNameW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring shortName(size, L'\0');
    const DWORD length = GetShortPathNameW(name.c_str(), shortName.data(), size);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    shortName.resize(length);
    return shortName;
}

ProgramArgument argumentOf(const std::wstring& wide) {
    std::string lossy;
    if (std::optional<std::string> text = inTextPage(wide, lossy)) {
        return {std::move(*text)};
    }
    std::string ignored;
    if (const std::optional<std::wstring> shortName = shortNameOf(wide)) {
        if (std::optional<std::string> text = inTextPage(*shortName, ignored)) {
            return {std::move(*text)};
        }
    }
    return {lossy, false};
}

} // namespace

std::vector<ProgramArgument> programArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<ProgramArgument> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.push_back(argumentOf(words[i]));
    }
    LocalFree(static_cast<HLOCAL>(words));
    return arguments;
}
