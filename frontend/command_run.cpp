#include "frontend/command_run.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "console/console_failure.h"
#include "console/plain_console.h"
#include "console/process_signals.h"
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "frontend/cause_line.h"
#include "frontend/job_dialog.h"
#include "frontend/plain_report.h"
#include "frontend/program_end.h"

namespace {

ExtractionJob jobOf(const CommandLine::Request& request) {
    ExtractionJob job = jobFor(request.job, request.settings);
    job.logName = request.log.text;
    job.listName = request.list->text;
    job.outName = request.output->text;
    job.outputIsStandardOutput = job.outName == "-";
    return job;
}

std::int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void reportFailure(const std::string& cause) {
    std::fprintf(stderr, "callsieve: %s\n", cause.c_str());
}

// The final lines; a stream that cannot take them ends with the error status, or as the
// records' pipe does when nobody reads it any more.
int printLines(const std::vector<std::string>& lines, std::FILE* stream) {
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), stream);
        std::fputc('\n', stream);
    }
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        if (errno == EPIPE) {
            ProcessSignals::endAsClosedPipe();
        }
        reportFailure(std::string("cannot write the final lines: ") + std::strerror(errno));
        return exitStatus(ProgramEnd::errorScreen);
    }
    return exitStatus(ProgramEnd::completed);
}

} // namespace

int runFromCommandLine(const CommandLine::Request& request) {
    const ExtractionJob job = jobOf(request);
    // Records shown on the same terminal would be torn by the redraws.
    const bool showProgress = !request.quiet && PlainConsole::errorIsTerminal() &&
                              !(job.outputIsStandardOutput && PlainConsole::outputIsTerminal());
    PlainReport report(job, showProgress ? PlainReport::Writer(writeError) : nullptr, monotonicMs);
    try {
        PlainConsole::watchBreaks();
        requireShowable(request.log, FileRole::log);
        requireShowable(*request.list, FileRole::list);
        requireShowable(*request.output, FileRole::output);
        runExtraction(job, &report);
    } catch (const BreakRequest&) {
        report.eraseProgress();
        return exitStatus(ProgramEnd::breakRequest);
    } catch (const ConsoleFailure& failure) {
        reportFailure("failure code " + std::to_string(ConsoleFailure::code) + ": " +
                      failure.what());
        return exitStatus(ProgramEnd::failureReport);
    } catch (const LineFileError& failure) {
        report.eraseProgress();
        if (failure.cause().problem == FileProblem::pipeClosed) {
            ProcessSignals::endAsClosedPipe(); // as a text tool in a pipe ends, silently
        }
        reportFailure(causeLine(failure.cause()));
        return exitStatus(ProgramEnd::errorScreen);
    } catch (const std::exception& failure) {
        report.eraseProgress();
        reportFailure(failure.what());
        return exitStatus(ProgramEnd::errorScreen);
    }
    return printLines(report.finalLines(), job.outputIsStandardOutput ? stderr : stdout);
}
