#pragma once

#include "extract/extraction_job.h"
#include "frontend/menu_choice.h"

#include <string_view>

// The four questions below the menu (rows 13, 14, 15 and 17 when every answer fits on its row),
// for the choice unique or allRecords. Answers are taken exactly as the line entry gives them;
// nothing is checked here: a bad name fails when the run opens the file. The first answer starts
// with logName already typed, which the user may edit or take as it is.
ExtractionJob runJobDialog(MenuChoice choice, std::string_view logName = {});
