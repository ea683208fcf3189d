// The byte searches on each path this machine offers, held to plain definitions: the text
// search to std::string_view::find, the start filter to "no key start is ever passed over".
#include "extract/search_kernels.h"
#include "tests/extract/search_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::size_t found(std::string_view bytes, std::string_view text, std::size_t from) {
    const char* hit =
        SearchKernels::findText(bytes.data() + from, bytes.data() + bytes.size(), text);
    return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(hit - bytes.data());
}

// Texts and bytes from a small alphabet, so that partial matches are everywhere.
std::string randomBytes(std::mt19937& random, std::size_t length) {
    constexpr char alphabet[] = {'A', 'B', '\0', '\xff'};
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes += alphabet[random() % 4];
    }
    return bytes;
}

// The vector path is built for every x86 target, Windows included: a CPU with AVX2 gets it, so
// that the tests below run it.
#if defined(__x86_64__) || defined(__i386__)
TEST(SearchKernels, VectorPathIsOfferedWhereTheCpuHasAvx2) {
    EXPECT_EQ(SearchKernels::vectorAvailable(), __builtin_cpu_supports("avx2") != 0);
}
#endif

TEST(SearchKernels, FindTextGivesTheLeftmostOccurrence) {
    const std::string longRun(200, 'A');
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"K1AB", "K1AB"},
        {"xxK1A K1AB", "K1AB"},
        {"AAAAAB", "AAB"},
        {"ABABABAC", "ABAC"},
        {"abc", "abcd"},
        {"", "Q"},
        {"Q", "Q"},
        {std::string(100, 'x') + "Q", "Q"},
        {std::string(63, 'x') + "K1AB" + std::string(63, 'x'), "K1AB"},
        {std::string(64, 'x') + "K1AXK1AB", "K1AB"},
        {longRun + "B", std::string(70, 'A') + "B"},
        {longRun, std::string(70, 'A') + "B"},
        {std::string("\0\xff\0\xffK1AB\0", 9), std::string("\xffK1AB\0", 6)},
    };
    for (const SearchKernels::Path path : offeredPaths()) {
        const PathChoice choice(path);
        for (const auto& c : cases) {
            for (std::size_t from = 0; from <= c.bytes.size(); ++from) {
                SCOPED_TRACE(std::string(nameOf(path)) + ": [" + c.text + "] in [" + c.bytes +
                             "] from " + std::to_string(from));
                EXPECT_EQ(found(c.bytes, c.text, from), c.bytes.find(c.text, from));
            }
        }
    }
}

TEST(SearchKernels, FindTextOnRandomBytes) {
    std::mt19937 random(12);
    for (const SearchKernels::Path path : offeredPaths()) {
        const PathChoice choice(path);
        for (int round = 0; round < 2000; ++round) {
            const std::string bytes = randomBytes(random, random() % 300);
            const std::string text = randomBytes(random, 1 + random() % 6);
            const std::size_t from = random() % (bytes.size() + 1);
            ASSERT_EQ(found(bytes, text, from), bytes.find(text, from))
                << nameOf(path) << ", round " << round;
        }
    }
}

// The positions a filter reports in the bytes, one after the other from the first.
std::vector<bool> reportedStarts(const SearchKernels::StartFilter& filter,
                                 const std::string& bytes) {
    const char* const end = bytes.data() + bytes.size();
    std::vector<bool> reported(bytes.size(), false);
    for (const char* at = bytes.data(); (at = filter.next(at, end)) != end; ++at) {
        reported[static_cast<std::size_t>(at - bytes.data())] = true;
    }
    return reported;
}

// Every position where a key starts is reported (a key cut by the end is not a start), and
// every path reports the same positions.
TEST(SearchKernels, StartFilterPassesOverNoStart) {
    std::mt19937 random(34);
    for (int round = 0; round < 300; ++round) {
        SearchKernels::StartFilter filter(10 + random() % 8);
        std::vector<std::string> keys;
        for (std::size_t count = 1 + random() % 40; count > 0; --count) {
            keys.push_back(randomBytes(random, 1 + random() % 4));
            filter.add(keys.back());
        }
        const std::string bytes = randomBytes(random, random() % 400);
        std::vector<bool> plain;
        for (const SearchKernels::Path path : offeredPaths()) {
            const PathChoice choice(path);
            const std::vector<bool> reported = reportedStarts(filter, bytes);
            for (std::size_t at = 0; at < bytes.size(); ++at) {
                for (const std::string& key : keys) {
                    ASSERT_TRUE(reported[at] || bytes.compare(at, key.size(), key) != 0)
                        << nameOf(path) << ", round " << round << ": key of " << key.size()
                        << " bytes at " << at;
                }
            }
            if (path == SearchKernels::Path::plain) {
                plain = reported;
            } else {
                ASSERT_EQ(reported, plain) << "round " << round;
            }
        }
    }
}

TEST(SearchKernels, StartFilterReportsFewPositionsOfUnrelatedText) {
    for (const SearchKernels::Path path : offeredPaths()) {
        const PathChoice choice(path);
        SearchKernels::StartFilter filter(14);
        for (const char* key : {"K1AB", "W2CD", "DL1A", "9A1A"}) {
            filter.add(key);
        }
        const std::string bytes(4096, 'x');
        EXPECT_EQ(filter.next(bytes.data(), bytes.data() + bytes.size()),
                  bytes.data() + bytes.size())
            << nameOf(path);
    }
}

} // namespace
