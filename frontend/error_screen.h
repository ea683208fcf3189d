#pragma once

#include <string_view>

#include "frontend/error_kinds.h"

// The one screen that answers every failure once a job has been chosen: in the current colour,
// the kind's heading and advice, then from row 4, in light grey, the cause when one is known.
void showErrorScreen(const ErrorKind& kind, std::string_view cause = {});
