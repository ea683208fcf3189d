#include "frontend/job_dialog.h"

#include "console/line_entry.h"
#include "console/text_screen.h"

#include <string>

namespace {

// The name as it must be typed to come back whole from the answer field: between double quotes
// when it holds a comma or starts with a blank (a name that holds a quote cannot be quoted).
std::string typedForm(std::string_view name) {
    const bool cut = name.find(',') != std::string_view::npos ||
                     (!name.empty() && (name.front() == ' ' || name.front() == '\t'));
    if (cut && name.find('"') == std::string_view::npos) {
        std::string quoted(1, '"');
        quoted.append(name).push_back('"');
        return quoted;
    }
    return std::string(name);
}

JobKind kindOf(MenuChoice choice) {
    switch (choice) {
    case MenuChoice::unique:
        return JobKind::unique;
    case MenuChoice::perBand:
        return JobKind::perBand;
    case MenuChoice::perBandMode:
        return JobKind::perBandMode;
    case MenuChoice::summary:
        return JobKind::summary;
    default:
        return JobKind::allRecords;
    }
}

} // namespace

ExtractionJob jobFor(MenuChoice choice, ExtractionJob settings) {
    settings.kind = kindOf(choice);
    return settings;
}

void requireShowable(const ProgramArgument& name, FileRole role) {
    if (name.showable) {
        return;
    }
    LineFileError failure(FileProblem::unshowableName, "the name cannot be shown");
    failure.cause().role = role;
    failure.cause().name = name.text;
    throw failure;
}

ExtractionJob runJobDialog(MenuChoice choice, const ProgramArgument& log,
                           const ExtractionJob& settings) {
    ExtractionJob job = jobFor(choice, settings);
    requireShowable(log, FileRole::log);

    TextScreen::endLine();
    TextScreen::endLine();
    job.logName = LineEntry::readAnswer("Input log filename: ", typedForm(log.text));
    job.listName = LineEntry::readAnswer("Input Membership list filename:  ");
    job.outName = LineEntry::readAnswer("Output filename: ");
    TextScreen::endLine();
    job.modeFilter =
        LineEntry::readAnswer("Select mode [Case sensitive, ENTER if no filter desired]: ");
    return job;
}
