// What the program writes before it takes the console over (the answers to --help and
// --version, the usage after an unknown argument, the report that there is no terminal), to a
// standard output or error that cannot take it: a full device or a pipe whose reader has gone.
// The program ends with its own status, never by SIGPIPE.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

enum class Stream { null, full, closedPipe, captured };

struct Ended {
    int status = -1; // exit status; 128 + n after signal n
    std::string standardError;
};

// Opens what the stream stands for at fd in the child.
bool connect(Stream stream, int fd, int capture) {
    int source = -1;
    switch (stream) {
    case Stream::null:
        source = ::open("/dev/null", O_RDWR);
        break;
    case Stream::full:
        source = ::open("/dev/full", O_WRONLY);
        break;
    case Stream::closedPipe: {
        int ends[2];
        if (::pipe(ends) != 0) {
            return false;
        }
        ::close(ends[0]);
        source = ends[1];
        break;
    }
    case Stream::captured:
        source = ::dup(capture);
        break;
    }
    return source >= 0 && ::dup2(source, fd) >= 0 && ::close(source) == 0;
}

// Runs the program with standard input /dev/null (no terminal) and the given output and error.
Ended runProgram(const std::vector<std::string>& arguments, Stream out, Stream err) {
    int capture[2];
    if (::pipe(capture) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        if (!connect(Stream::null, STDIN_FILENO, -1) || !connect(out, STDOUT_FILENO, capture[1]) ||
            !connect(err, STDERR_FILENO, capture[1])) {
            ::_exit(101);
        }
        ::close(capture[0]);
        ::close(capture[1]);
        std::vector<char*> argv{const_cast<char*>(CALLSIEVE_BINARY)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(CALLSIEVE_BINARY, argv.data());
        ::_exit(102);
    }
    ::close(capture[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(capture[0], buffer, sizeof buffer)) > 0;) {
        ended.standardError.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(capture[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ended;
}

struct EarlyReport {
    const char* name;
    std::vector<std::string> arguments;
    Stream out;
    Stream err;
    int status;
    const char* message; // in standard error, when it is captured
};

void PrintTo(const EarlyReport& report, std::ostream* out) {
    *out << report.name;
}

class EarlyReports : public ::testing::TestWithParam<EarlyReport> {};

TEST_P(EarlyReports, EndWithTheProgramsOwnStatus) {
    const EarlyReport& report = GetParam();
    const Ended ended = runProgram(report.arguments, report.out, report.err);
    EXPECT_EQ(ended.status, report.status) << ended.standardError;
    EXPECT_NE(ended.standardError.find(report.message), std::string::npos) << ended.standardError;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyReports,
    ::testing::Values(
        EarlyReport{"UsageToAClosedPipe", {"--bogus"}, Stream::null, Stream::closedPipe, 2, ""},
        EarlyReport{"NoTerminalReportToAClosedPipe", {}, Stream::null, Stream::closedPipe, 5, ""},
        EarlyReport{"HelpToAFullDevice",
                    {"--help"},
                    Stream::full,
                    Stream::captured,
                    1,
                    "callsieve: cannot write to standard output"},
        EarlyReport{"VersionToAFullDevice",
                    {"--version"},
                    Stream::full,
                    Stream::captured,
                    1,
                    "callsieve: cannot write to standard output"},
        EarlyReport{"VersionToAClosedPipe",
                    {"--version"},
                    Stream::closedPipe,
                    Stream::captured,
                    1,
                    "callsieve: cannot write to standard output"},
        EarlyReport{"VersionWritten", {"--version"}, Stream::null, Stream::captured, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
