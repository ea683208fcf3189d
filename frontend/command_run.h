#pragma once

#include "frontend/command_line.h"

// The job that the command line names, run without the screen: no dialog and no key. The
// output is the one the full screen writes for the same answers and menu choice; the final
// screen's lines go to standard output, a failure's cause to standard error after
// "callsieve: ", and a progress line to standard error while it works, when that is a
// terminal and --quiet is not given. Returns the exit status that the full screen would end
// with.
int runFromCommandLine(const CommandLine::Request& request);
