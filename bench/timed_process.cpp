/*
 * Runs a program as a child process and reports its wall-clock time, peak memory and exit status.
 * The command and an adjusted environment are copied, turned into null-terminated pointer arrays
 * and spawned with input from /dev/null. The clock starts just before the spawn and stops once the
 * child has been waited for.
 */
#include "bench/timed_process.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The environment of the bench with LC_ALL=C: the tools then compare bytes, as the engine does.
std::vector<std::string> cLocaleEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string(*variable).rfind("LC_ALL=", 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

// The pointers refer to the strings in texts, which must outlive them and stay unchanged; the
// closing null marks the end for posix_spawnp.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProcessRun runTimed(const std::vector<std::string>& command, const std::string& outputPath) {
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = cLocaleEnvironment();
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    // posix_spawnp returns its error number instead of setting errno; on failure the defaults go
    // back, so exitStatus stays -1.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait before the child ends, hence the retry on EINTR.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in kibibytes: 51200 becomes 50.
    run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool inPath(const std::string& program) {
    return runTimed({"sh", "-c", "command -v " + program}, "/dev/null").exitStatus == 0;
}
