/*
 * Wraps argv from index 1 on, leaving showable at its default of true.
 */
#include "frontend/program_arguments.h"

std::vector<ProgramArgument> programArguments(int argc, char** argv) {
    std::vector<ProgramArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back({argv[i]});
    }
    return arguments;
}
