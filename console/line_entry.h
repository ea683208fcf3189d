#pragma once

#include <string>
#include <string_view>

namespace KeyInput {

// The answer field of a typed line: leading spaces, tabs and line feeds skipped; then the text
// between a leading double quote and the next one, or else the text up to the first comma.
std::string answerField(std::string_view line);

} // namespace KeyInput
