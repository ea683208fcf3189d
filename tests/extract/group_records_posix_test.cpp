// Scratch files that cannot be written, through a file size limit (an rlimit of Unix).

#include "extract/group_records.h"

#include "tests/extract/kept_lines.h"
#include "tests/files/file_size_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Members are numbered from 1 to members() - 1, so a count that falls from 5 to 4 means that
// member 4 is gone. With a limit of 0 bytes nothing can be spilled, and the bound has to be kept
// by giving up members.
TEST(GroupRecordsWithoutScratch, GivesUpTheLastMembersToStayWithinItsBound) {
    const FileSizeLimit noRoom(0);
    const std::size_t bound = 64 << 10;
    const std::string line(1000, 'x');
    GroupRecords records(5, bound);
    records.add(1, "K1AB 1");
    records.add(2, "W2CD 1");
    // Member 4 holds 20 * 1000 bytes, so member 3 meets the 65536-byte bound well before it has 65
    // lines of its own.
    for (int i = 0; i < 20; ++i) {
        records.add(4, line);
    }
    std::size_t added = 0;
    // The cap of 100 ends the loop even if no member is ever given up.
    for (; records.members() == 5 && added < 100; ++added) {
        records.add(3, line);
    }
    EXPECT_EQ(records.members(), 4) << "the last member goes first";
    // The line whose add cost member 4 its place is itself kept for member 3.
    EXPECT_EQ(replayed(records, 3).size(), added);
    for (; records.members() == 4 && added < 100; ++added) {
        records.add(3, line);
    }
    EXPECT_EQ(records.members(), 3) << "then the one that outgrows the bound";
    // The count includes the line that tipped the bound, so at most 65 lines (65000 bytes) may
    // have gone in.
    EXPECT_LT(added * line.size(), bound);
    // Adding to a member already given up is allowed and must leave members 1 and 2 as they were.
    records.add(4, "given up");
    records.add(3, "given up");
    EXPECT_EQ(replayed(records, 1), Lines{"K1AB 1"});
    EXPECT_EQ(replayed(records, 2), Lines{"W2CD 1"});
}

TEST(GroupRecordsWithoutScratch, TheFirstMemberStaysWhateverTheBound) {
    const FileSizeLimit noRoom(0);
    GroupRecords records(3, 0);
    records.add(2, std::string(100, 'x'));
    records.add(1, std::string(100, 'x'));
    // The count includes number 0, so 1 is its floor here: members 1 and 2 are both gone, and a
    // further add does not lower it.
    EXPECT_EQ(records.members(), 1);
    records.add(1, std::string(100, 'x'));
    EXPECT_EQ(records.members(), 1);
}

// The first spill fits under the limit, the second does not: the members that stay keep the
// lines of the first spill and those in memory, in order.
TEST(GroupRecordsWithoutScratch, ALaterSpillThatFailsKeepsWhatWasSpilled) {
    const FileSizeLimit limit(100 << 10);
    KeptLines kept{4, {}};
    for (std::size_t i = 0; i < 400; ++i) {
        // Even i goes to member 2 and odd i to member 3, 200 long lines each, while member 1 gets
        // 40 short ones. The changing letter makes lines that are lost or swapped show up.
        kept.added.emplace_back(2 + i % 2, std::string(1000, static_cast<char>('a' + i % 26)));
        if (i % 10 == 0) {
            kept.added.emplace_back(1, "K1AB " + std::to_string(i));
        }
    }
    GroupRecords records(kept.members, 64 << 10);
    for (const auto& [member, line] : kept.added) {
        records.add(member, line);
    }
    // Fatal, because with a count of 1 the loop below would compare nothing and pass.
    ASSERT_GE(records.members(), 2) << "the member with few lines stays";
    EXPECT_LT(records.members(), 4) << "a member that outgrows the bound goes";
    for (std::size_t member = 1; member < records.members(); ++member) {
        EXPECT_EQ(replayed(records, member), kept.linesOf(member)) << "member " << member;
    }
}

} // namespace
