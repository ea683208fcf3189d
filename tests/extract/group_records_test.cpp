#include "extract/group_records.h"

#include "tests/extract/kept_lines.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(GroupRecords, KeepsEachMembersLinesInTheOrderTheyCame) {
    const TempDir dir;
    GroupRecords records(3, 1 << 20, dir.path("out.txt"));
    records.add(2, "W2CD 1");
    records.add(1, "K1AB 1");
    records.add(2, "");
    records.add(2, std::string("W2CD\0\xff", 6));
    EXPECT_EQ(records.members(), 3);
    EXPECT_EQ(replayed(records, 1), Lines{"K1AB 1"});
    EXPECT_EQ(replayed(records, 2), (Lines{"W2CD 1", "", std::string("W2CD\0\xff", 6)}));
}

struct SpillCase {
    const char* name;
    std::size_t bound;
};

void PrintTo(const SpillCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupRecordsSpill : public ::testing::TestWithParam<SpillCase> {};

// Whatever the bound, every member keeps all its lines, in order: those spilled to the scratch
// file, those read back across its read blocks, and those still in memory.
TEST_P(GroupRecordsSpill, KeepsEveryLineOfEveryMember) {
    const KeptLines kept = keptLinesOfSixMembers();
    const TempDir dir;
    GroupRecords records(kept.members, GetParam().bound, dir.path("out.txt"));
    for (const auto& [member, line] : kept.added) {
        records.add(member, line);
    }
    EXPECT_EQ(records.members(), kept.members) << "no member is given up";
    for (std::size_t member = 1; member < kept.members; ++member) {
        EXPECT_EQ(replayed(records, member), kept.linesOf(member)) << "member " << member;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, GroupRecordsSpill,
    ::testing::Values(SpillCase{"AllInMemory", 64 << 20}, SpillCase{"NowAndThen", 256 << 10},
                      SpillCase{"MetExactlyByTheFirstLines", keptLinesOfSixMembers().bytesOf(40)},
                      SpillCase{"AtEveryLine", 0}),
    [](const ::testing::TestParamInfo<SpillCase>& info) { return std::string(info.param.name); });

TEST(GroupRecords, HeartbeatsBetweenBlocksOfReplayedLines) {
    const TempDir dir;
    GroupRecords records(2, 64 << 10, dir.path("out.txt"));
    for (int i = 0; i < 2500; ++i) {
        records.add(1, "K1AB " + std::to_string(i));
    }
    std::vector<std::size_t> beats;
    std::size_t lines = 0;
    records.replay(
        1, [&](std::string_view) { ++lines; }, [&] { beats.push_back(lines); });
    EXPECT_EQ(lines, 2500);
    EXPECT_EQ(beats, (std::vector<std::size_t>{1024, 2048}));
}

} // namespace
