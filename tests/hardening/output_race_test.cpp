// The output name changed under the run by another process: while runs start one after the
// other, a child process swaps out.txt again and again, atomically, with a symbolic link to an
// input. A
// run may fail or complete, but no input may ever change.
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int minRuns = 200;
constexpr int maxRuns = 5000;

// A child that exchanges the two names in a loop for as long as the object lives. The
// constructor returns once the child has made its first exchange.
class SwappingProcess {
  public:
    SwappingProcess(const std::string& a, const std::string& b) {
        int started[2];
        if (::pipe(started) != 0 || (pid_ = ::fork()) < 0) {
            throw std::runtime_error("cannot start the swapping process");
        }
        if (pid_ == 0) {
            ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
            if (::write(started[1], "s", 1) == 1) {
                for (;;) {
                    ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
                }
            }
            std::_Exit(1);
        }
        char byte = 0;
        const bool running = ::read(started[0], &byte, 1) == 1;
        ::close(started[0]);
        ::close(started[1]);
        if (!running) {
            throw std::runtime_error("the swapping process did not start");
        }
    }
    ~SwappingProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    SwappingProcess(const SwappingProcess&) = delete;
    SwappingProcess& operator=(const SwappingProcess&) = delete;

  private:
    pid_t pid_ = -1;
};

struct SwapCase {
    const char* name;
    const char* input; // the file that the link leads to
};

void PrintTo(const SwapCase& swap, std::ostream* out) {
    *out << swap.name;
}

class OutputSwappedWithALinkToAnInput : public ::testing::TestWithParam<SwapCase> {};

TEST_P(OutputSwappedWithALinkToAnInput, NeverChangesTheInput) {
    const TempDir dir;
    const std::string log = "Q1AB 599\r\nQ2CD 599\r\nQ1AB 579\r\n";
    const std::string list = "Q1AB\r\n";
    dir.write("log.txt", log);
    dir.write("list.txt", list);
    dir.write("out.txt", "");
    std::filesystem::create_symlink(GetParam().input, dir.path("link"));
    const std::string plain = dir.path("out.txt");
    const std::string link = dir.path("link");
    if (::renameat2(AT_FDCWD, plain.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) != 0) {
        GTEST_SKIP() << "the file system cannot exchange names: " << std::strerror(errno);
    }

    const SwappingProcess swapper(plain, link);
    const ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), plain, "", false};
    int refused = 0;
    int run = 0;
    // At least 200 runs, and more while they have all ended alike (the swapper not scheduled).
    const auto goOn = [&] {
        return run < minRuns || ((refused == 0 || refused == run) && run < maxRuns);
    };
    for (; goOn(); ++run) {
        try {
            runExtraction(job, nullptr);
        } catch (const LineFileError&) {
            ++refused;
        }
        if (dir.read("log.txt") != log || dir.read("list.txt") != list) {
            ADD_FAILURE() << "an input changed in run " << run;
            break;
        }
    }
    // Both kinds of run happened, so the swaps did meet the opens.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, run);
}

INSTANTIATE_TEST_SUITE_P(Inputs, OutputSwappedWithALinkToAnInput,
                         ::testing::Values(SwapCase{"Log", "log.txt"},
                                           SwapCase{"List", "list.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
