// The output name changed under the run by another process: while runs start one after the
// other, a child process swaps out.txt again and again, atomically, with a symbolic link to an
// input. A run may fail or complete, but no input may ever change.
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "swapping_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>

namespace {

constexpr int minRuns = 200;
constexpr int maxRuns = 5000;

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
    const ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), plain, ""};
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
