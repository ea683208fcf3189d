#include "console/posix/key_bytes.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned char erase127 = 127;

TEST(KeyBytes, UnfinishedSequenceWaitsUntilSettledThenIsTakenAsItStands) {
    KeyBytes bytes;
    bytes.add("\x1b", 1000);
    EXPECT_FALSE(bytes.holdsKey(1000, erase127));
    EXPECT_EQ(bytes.settleWaitMs(1010), KeyBytes::escWaitMs - 10);
    EXPECT_FALSE(bytes.take(1000 + KeyBytes::escWaitMs - 1, erase127));
    EXPECT_EQ(bytes.take(1000 + KeyBytes::escWaitMs, erase127), (KeyUnit{27, 0}));
    EXPECT_EQ(bytes.settleWaitMs(2000), -1);
}

// 25 to 50 ms is the usual wait: long enough for a sequence split by a slow link, short enough
// that the ESC key is not felt to lag.
TEST(KeyBytes, LoneEscIsTheEscKeyAfterAtLeast25AndAtMost50Milliseconds) {
    KeyBytes bytes;
    bytes.add("\x1b", 1000);
    EXPECT_FALSE(bytes.take(1024, erase127));
    EXPECT_EQ(bytes.take(1050, erase127), (KeyUnit{27, 0}));
}

TEST(KeyBytes, RestOfASequenceArrivingInTimeMakesOneKey) {
    KeyBytes bytes;
    bytes.add("\x1b[", 1000);
    bytes.add("24", 1030);
    bytes.add("~q", 1060); // each piece within the wait of the one before
    EXPECT_EQ(bytes.take(1060, erase127), (KeyUnit{0, ScanCode::f12}));
    EXPECT_EQ(bytes.take(1060, erase127), (KeyUnit{'q', 0}));
    EXPECT_FALSE(bytes.take(5000, erase127));
}

TEST(KeyBytes, SettleWaitIsAtLeastOneMillisecondWhileBytesAreHeld) {
    KeyBytes bytes;
    bytes.add("\x1b", 1000);
    EXPECT_EQ(bytes.settleWaitMs(9000), 1);
    bytes.clear();
    EXPECT_EQ(bytes.settleWaitMs(9000), -1);
    EXPECT_FALSE(bytes.holdsKey(9000, erase127));
}

TEST(KeyBytes, TheTerminalsEraseCharacterIsBackspace) {
    KeyBytes bytes;
    bytes.add("\x1f\x7f\x1f", 0);
    EXPECT_EQ(bytes.take(0, 31), (KeyUnit{8, 0}));
    EXPECT_EQ(bytes.take(0, 31), (KeyUnit{8, 0}));
    EXPECT_EQ(bytes.take(0, erase127), (KeyUnit{31, 0}));
}

} // namespace
