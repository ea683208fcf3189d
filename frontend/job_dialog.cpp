#include "frontend/job_dialog.h"

#include "console/line_entry.h"
#include "console/text_screen.h"

ExtractionJob runJobDialog(MenuChoice choice) {
    ExtractionJob job;
    job.uniqueOnly = choice == MenuChoice::unique;

    TextScreen::endLine();
    TextScreen::endLine();
    job.logName = LineEntry::readAnswer("Input log filename: ");
    job.listName = LineEntry::readAnswer("Input Membership list filename:  ");
    job.outName = LineEntry::readAnswer("Output filename: ");
    TextScreen::endLine();
    job.modeFilter =
        LineEntry::readAnswer("Select mode [Case sensitive, ENTER if no filter desired]: ");
    return job;
}
