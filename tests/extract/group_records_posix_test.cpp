// Scratch files that cannot be made in the folder for temporary files (TMPDIR), or cannot be
// written anywhere, through a file size limit (an rlimit of Unix).

#include "extract/group_records.h"

#include "tests/extract/kept_lines.h"
#include "tests/files/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::size_t filesIn(const std::string& folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// The folder for temporary files is missing, or a file: the scratch file goes beside the
// output, every member keeps every line, and nothing is left behind.
TEST(GroupRecordsScratch, GoesBesideTheOutputWhereTheTemporaryFolderCannotTakeIt) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path("out"));
    dir.write("out/out.txt", "");
    dir.write("a-file", "");
    for (const std::string& folder : {dir.path("missing"), dir.path("a-file")}) {
        SCOPED_TRACE(folder);
        const TemporaryFolder temporary(folder);
        const KeptLines kept = keptLinesOfSixMembers();
        {
            GroupRecords records(kept.members, 256 << 10, dir.path("out/out.txt"));
            for (const auto& [member, line] : kept.added) {
                records.add(member, line);
            }
            EXPECT_EQ(records.members(), kept.members) << "no member is given up";
            EXPECT_EQ(records.scratchFailure(), std::nullopt);
            for (std::size_t member = 1; member < kept.members; ++member) {
                EXPECT_EQ(replayed(records, member), kept.linesOf(member)) << "member " << member;
            }
        }
        EXPECT_EQ(filesIn(dir.path("out")), 1);
    }
}

// The folder for temporary files is a 64 KiB file system of its own (in a mount namespace of a
// child process): the scratch file is made there, its first spill cannot be written, and it is
// made beside the output instead.
TEST(GroupRecordsScratch, GoesBesideTheOutputWhereTheTemporaryFolderIsFull) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path("small"));
    std::filesystem::create_directory(dir.path("out"));
    dir.write("out/out.txt", "");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path("small").c_str(), "tmpfs", 0, "size=64k") != 0) {
            ::_exit(2);
        }
        const TemporaryFolder temporary(dir.path("small"));
        const KeptLines kept = keptLinesOfSixMembers();
        GroupRecords records(kept.members, 256 << 10, dir.path("out/out.txt"));
        for (const auto& [member, line] : kept.added) {
            records.add(member, line);
        }
        bool whole = records.members() == kept.members && !records.scratchFailure();
        for (std::size_t member = 1; member < kept.members; ++member) {
            whole = whole && replayed(records, member) == kept.linesOf(member);
        }
        ::_exit(whole ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no mount namespace for a small folder";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a member lost lines or was given up";
}

// A line that passes the bound gives up the last members until half the bound is free.
TEST(GroupRecordsWithoutScratch, GivesUpTheLastMembersUntilHalfTheBoundIsFree) {
    const struct {
        const char* name;
        int linesOfThree;
        int linesOfFour;
        std::size_t membersLeft;
    } cases[] = {
        {"the last member frees enough", 20, 40, 4},
        {"the last two go", 40, 20, 3},
    };
    const std::size_t bound = 64 << 10;
    const std::string line(1000, 'x');
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSizeLimit noRoom(0);
        GroupRecords records(5, bound, dir.path("out.txt"));
        records.add(1, "K1AB 1");
        records.add(2, "W2CD 1");
        for (int i = 0; i < c.linesOfThree; ++i) {
            records.add(3, line);
        }
        for (int i = 0; i < c.linesOfFour; ++i) {
            records.add(4, line);
        }
        std::size_t added = 0;
        for (; records.members() == 5 && added < 100; ++added) {
            records.add(1, line);
        }
        EXPECT_EQ(records.members(), c.membersLeft);
        ASSERT_TRUE(records.scratchFailure());
        EXPECT_EQ(records.scratchFailure()->role, FileRole::scratch);
        EXPECT_EQ(records.scratchFailure()->problem, FileProblem::fileTooLarge);
        records.add(4, "given up");
        EXPECT_EQ(replayed(records, 1).size(), added + 1);
        EXPECT_EQ(replayed(records, 2), Lines{"W2CD 1"});
        if (c.membersLeft == 4) {
            EXPECT_EQ(replayed(records, 3), Lines(20, line));
        }
    }
}

// Many members, each with a few lines, and no scratch file: the lines in memory are moved once
// per batch of members given up, not once per line, so the group is done in moments (giving
// up one member per line moved the whole bound each time: minutes).
TEST(GroupRecordsWithoutScratch, GivesUpMembersInBatchesSizedToTheBound) {
    const TempDir dir;
    const FileSizeLimit noRoom(0);
    const std::size_t members = 40000;
    const std::size_t bound = 8 << 20;
    const std::string line(200, 'x');
    const auto start = std::chrono::steady_clock::now();
    GroupRecords records(members, bound, dir.path("out.txt"));
    for (std::size_t round = 0; round < 4; ++round) {
        for (std::size_t member = 1; member < members; ++member) {
            records.add(member, line + std::to_string(round));
        }
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10));
    ASSERT_GT(records.members(), 1);
    EXPECT_LT(records.members(), members);
    EXPECT_EQ(replayed(records, records.members() - 1).size(), 4);
}

TEST(GroupRecordsWithoutScratch, TheFirstMemberStaysWhateverTheBound) {
    const TempDir dir;
    const FileSizeLimit noRoom(0);
    GroupRecords records(3, 0, dir.path("out.txt"));
    records.add(2, std::string(100, 'x'));
    records.add(1, std::string(100, 'x'));
    EXPECT_EQ(records.members(), 1);
    records.add(1, std::string(100, 'x'));
    EXPECT_EQ(records.members(), 1);
}

// The first spill fits under the limit, the second does not: the members that stay keep the
// lines of the first spill and those in memory, in order.
TEST(GroupRecordsWithoutScratch, ALaterSpillThatFailsKeepsWhatWasSpilled) {
    const TempDir dir;
    const FileSizeLimit limit(100 << 10);
    KeptLines kept{4, {}};
    for (std::size_t i = 0; i < 400; ++i) {
        kept.added.emplace_back(2 + i % 2, std::string(1000, static_cast<char>('a' + i % 26)));
        if (i % 10 == 0) {
            kept.added.emplace_back(1, "K1AB " + std::to_string(i));
        }
    }
    GroupRecords records(kept.members, 64 << 10, dir.path("out.txt"));
    for (const auto& [member, line] : kept.added) {
        records.add(member, line);
    }
    ASSERT_GE(records.members(), 2) << "the member with few lines stays";
    EXPECT_LT(records.members(), 4) << "a member that outgrows the bound goes";
    for (std::size_t member = 1; member < records.members(); ++member) {
        EXPECT_EQ(replayed(records, member), kept.linesOf(member)) << "member " << member;
    }
}

} // namespace
