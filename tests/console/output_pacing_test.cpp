#include "console/output_pacing.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Print times in milliseconds, and the prints whose output is written at once.
std::vector<bool> writes(const std::vector<std::int64_t>& prints) {
    OutputPacing pacing;
    std::vector<bool> written;
    for (const std::int64_t now : prints) {
        written.push_back(pacing.printNow(now));
        if (written.back()) {
            pacing.written(now);
        }
    }
    return written;
}

TEST(OutputPacing, DensePrintsAreWrittenAtMostEveryInterval) {
    std::vector<std::int64_t> prints;
    for (std::int64_t t = 0; t <= 100; ++t) {
        prints.push_back(1000 + t);
    }
    const std::vector<bool> written = writes(prints);
    std::vector<std::int64_t> times;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i]) {
            times.push_back(static_cast<std::int64_t>(i));
        }
    }
    // The burst at the start, then one write every 30 ms after the last one.
    std::vector<std::int64_t> expected;
    for (std::int64_t t = 0; t < OutputPacing::burstItems; ++t) {
        expected.push_back(t);
    }
    expected.insert(expected.end(), {61, 91});
    EXPECT_EQ(times, expected);
}

TEST(OutputPacing, BurstAfterAPauseIsWrittenWhole) {
    // A member's items in quick succession, then a long scan, then the next member's items.
    const std::vector<bool> written = writes({0, 0, 1, 1, 2, 500, 500, 501, 501, 502});
    EXPECT_EQ(written, std::vector<bool>(10, true));
}

TEST(OutputPacing, BurstPrintedSlowlyOnABusyMachineIsWrittenWhole) {
    std::vector<std::int64_t> prints{0};
    for (std::int64_t t = 500; t < 580; t += 4) { // 20 items, 80 ms in all
        prints.push_back(t);
    }
    EXPECT_EQ(writes(prints), std::vector<bool>(prints.size(), true));
}

TEST(OutputPacing, KeyWaitOpensABurstHoweverShort) {
    OutputPacing pacing;
    EXPECT_TRUE(pacing.printNow(0));
    pacing.written(0);
    EXPECT_FALSE(pacing.printNow(10));
    pacing.written(12); // before the key wait
    pacing.waited();
    EXPECT_TRUE(pacing.printNow(14));
    EXPECT_TRUE(pacing.printNow(15));
}

TEST(OutputPacing, ShortPauseDoesNotOpenABurst) {
    const std::vector<bool> written = writes({0, 10, 20, 29, 35, 45});
    EXPECT_EQ(written, (std::vector<bool>{true, false, false, false, true, false}));
}

TEST(OutputPacing, HeldChangesAreDueAnIntervalAfterTheLastWriteAndNotOnceWritten) {
    OutputPacing pacing;
    ASSERT_TRUE(pacing.printNow(0)); // after a pause: written at once
    pacing.written(0);
    EXPECT_FALSE(pacing.due(1000));    // nothing held
    ASSERT_FALSE(pacing.printNow(15)); // held
    EXPECT_FALSE(pacing.due(29));
    EXPECT_TRUE(pacing.due(30));
    pacing.written(31);
    EXPECT_FALSE(pacing.due(1000));
}

} // namespace
