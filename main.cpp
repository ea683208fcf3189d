#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>
#include <vector>

#include "console/process_signals.h"
#include "frontend/command_line.h"
#include "frontend/command_run.h"
#include "frontend/program_arguments.h"
#include "frontend/program_flow.h"
#include "frontend/window_hold.h"

namespace {

// Prints the answer to the command line and returns the exit status. An answer for standard
// output that cannot be written there (a full disk, a closed pipe) ends with status 1 and a
// message on standard error.
int printAnswer(const CommandLine::Answer& answer) {
    std::FILE* stream = answer.toStandardError ? stderr : stdout;
    if (std::fputs(answer.text.c_str(), stream) >= 0 && std::fflush(stream) == 0) {
        return answer.exitStatus;
    }
    if (answer.toStandardError) {
        return answer.exitStatus;
    }
    std::fprintf(stderr, "callsieve: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    ProcessSignals::setAtStart();
    const std::vector<ProgramArgument> arguments = programArguments(argc, argv);
    const std::variant<CommandLine::Answer, CommandLine::Request> asked =
        CommandLine::read(arguments);
    if (const auto* answer = std::get_if<CommandLine::Answer>(&asked)) {
        const int status = printAnswer(*answer);
        keepWindowForReading();
        return status;
    }
    const auto& request = std::get<CommandLine::Request>(asked);
    if (request.runsWithoutScreen()) {
        const int status = runFromCommandLine(request);
        keepWindowForReading();
        return status;
    }
    runProgram(request.log, request.settings);
}
