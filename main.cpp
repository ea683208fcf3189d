#include <cstdio>
#include <string_view>
#include <vector>

#include "frontend/command_line.h"
#include "frontend/program_flow.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const std::optional<CommandLine::Answer> answer = CommandLine::answer(arguments)) {
        std::fputs(answer->text.c_str(), answer->toStandardError ? stderr : stdout);
        return answer->exitStatus;
    }
    runProgram(CommandLine::logName(arguments));
}
