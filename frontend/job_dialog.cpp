#include "frontend/job_dialog.h"

#include "console/key_input.h"
#include "console/text_screen.h"

ExtractionJob runJobDialog(MenuChoice choice) {
    ExtractionJob job;
    job.uniqueOnly = choice == MenuChoice::unique;

    TextScreen::endLine();
    TextScreen::endLine();
    job.logName = KeyInput::readAnswer("Input log filename: ");
    job.listName = KeyInput::readAnswer("Input Membership list filename:  ");
    job.outName = KeyInput::readAnswer("Output filename: ");
    TextScreen::endLine();
    job.modeFilter =
        KeyInput::readAnswer("Select mode [Case sensitive, ENTER if no filter desired]: ");
    return job;
}
