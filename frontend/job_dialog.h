#pragma once

#include "extract/extraction_job.h"
#include "files/line_file_error.h"
#include "frontend/menu_choice.h"
#include "frontend/program_arguments.h"

// The four questions below the menu (rows 16, 17, 18 and 20 when every answer fits on its row),
// for the chosen job. Answers are taken exactly as the line entry gives them;
// nothing is checked here: a bad name fails when the run opens the file. The first answer starts
// with the log's name already typed, which the user may edit or take as it is; a name that
// cannot be shown fails at once (LineFileError), since it cannot be typed.
// The settings given on the command line (how the log and the list are read) are the job's.
ExtractionJob runJobDialog(MenuChoice choice, const ProgramArgument& log = {},
                           const ExtractionJob& settings = {});

// The job that a menu choice starts, with the settings given on the command line: the dialog's
// and the command line's.
ExtractionJob jobFor(MenuChoice choice, ExtractionJob settings);

// Fails as a file whose name cannot be used (LineFileError) when the name given on the command
// line for the file of `role` holds characters that the screen cannot show.
void requireShowable(const ProgramArgument& name, FileRole role);
