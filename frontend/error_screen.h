#pragma once

#include <string_view>

// The one screen that answers every failure once a job has been chosen: its two fixed lines in
// the current colour, then from row 4, in light grey, the cause when one is known.
void showErrorScreen(std::string_view cause = {});
