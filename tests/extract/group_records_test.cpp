#include "extract/group_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines replayed(const GroupRecords& records, std::size_t member) {
    Lines lines;
    records.replay(
        member, [&](std::string_view line) { lines.emplace_back(line); }, [] {});
    return lines;
}

TEST(GroupRecords, KeepsEachMembersLinesInTheOrderTheyCame) {
    GroupRecords records(3, 1 << 20);
    records.add(2, "W2CD 1");
    records.add(1, "K1AB 1");
    records.add(2, "");
    records.add(2, std::string("W2CD\0\xff", 6));
    EXPECT_EQ(records.members(), 3);
    EXPECT_EQ(replayed(records, 1), Lines{"K1AB 1"});
    EXPECT_EQ(replayed(records, 2), (Lines{"W2CD 1", "", std::string("W2CD\0\xff", 6)}));
}

TEST(GroupRecords, GivesUpTheLastMembersToStayWithinItsBound) {
    const std::size_t bound = 64 << 10;
    const std::string line(1000, 'x');
    GroupRecords records(5, bound);
    records.add(1, "K1AB 1");
    records.add(2, "W2CD 1");
    for (int i = 0; i < 20; ++i) {
        records.add(4, line);
    }
    std::size_t added = 0;
    for (; records.members() == 5 && added < 100; ++added) {
        records.add(3, line);
    }
    EXPECT_EQ(records.members(), 4) << "the last member goes first";
    EXPECT_EQ(replayed(records, 3).size(), added);
    for (; records.members() == 4 && added < 100; ++added) {
        records.add(3, line);
    }
    EXPECT_EQ(records.members(), 3) << "then the one that outgrows the bound";
    EXPECT_LT(added * line.size(), bound);
    records.add(4, "given up");
    records.add(3, "given up");
    EXPECT_EQ(replayed(records, 1), Lines{"K1AB 1"});
    EXPECT_EQ(replayed(records, 2), Lines{"W2CD 1"});
}

TEST(GroupRecords, TheFirstMemberStaysWhateverTheBound) {
    GroupRecords records(3, 0);
    records.add(2, std::string(100, 'x'));
    EXPECT_EQ(records.members(), 1);
    records.add(1, std::string(100, 'x'));
    EXPECT_EQ(records.members(), 1);
}

} // namespace
