// The output name changed under the run by another process: while runs start one after the
// other, out.txt is swapped again and again, atomically, with a symbolic link to an input. A
// run may fail or complete, but no input may ever change.
#include "extract/extraction_run.h"
#include "files/line_file_error.h"
#include "tests/files/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <thread>

namespace {

constexpr int runs = 200;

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

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::renameat2(AT_FDCWD, plain.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
        }
    });
    const ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), plain, "", false, ""};
    int refused = 0;
    for (int run = 0; run < runs; ++run) {
        RunCounters counters;
        try {
            runExtraction(job, counters, nullptr);
        } catch (const LineFileError&) {
            ++refused;
        }
        if (dir.read("log.txt") != log || dir.read("list.txt") != list) {
            ADD_FAILURE() << "an input changed in run " << run;
            break;
        }
    }
    stop = true;
    swapper.join();
    // Both kinds of run happened, so the swap did meet the opens.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, runs);
}

INSTANTIATE_TEST_SUITE_P(Inputs, OutputSwappedWithALinkToAnInput,
                         ::testing::Values(SwapCase{"Log", "log.txt"},
                                           SwapCase{"List", "list.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
