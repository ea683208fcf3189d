// Scratch files on Windows: made in the folder that TMP names, or beside the output where that
// folder cannot take them, and gone once the group is.

#include "extract/group_records.h"

#include "tests/extract/kept_lines.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace {

std::size_t filesIn(const std::string& folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// TMP names the folder for the object's time: Windows takes the temporary folder from it.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& folder) {
        saved_.resize(MAX_PATH + 1);
        const DWORD length = GetEnvironmentVariableA("TMP", saved_.data(), MAX_PATH + 1);
        had_ = length > 0 && length <= MAX_PATH;
        saved_.resize(had_ ? length : 0);
        SetEnvironmentVariableA("TMP", (folder + "\\").c_str());
    }
    ~TemporaryFolder() { SetEnvironmentVariableA("TMP", had_ ? saved_.c_str() : nullptr); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  private:
    std::string saved_;
    bool had_ = false;
};

// The lines spill (a bound of 256 KiB for over 2 MiB of lines): the scratch file stands in the
// folder that takes it while the group lives, every member keeps every line, and no file is
// left once the group is gone.
TEST(GroupRecordsScratch, LeavesNoFileBehindInTheFolderThatTookIt) {
    const TempDir dir;
    std::filesystem::create_directory(dir.path("temp"));
    std::filesystem::create_directory(dir.path("out"));
    dir.write("out/out.txt", "");
    const struct {
        const char* name;
        std::string temporary;
        std::string tookIt;
        std::size_t filesBefore;
    } cases[] = {
        {"the temporary folder", dir.path("temp"), dir.path("temp"), 0},
        {"beside the output", dir.path("missing"), dir.path("out"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder temporary(c.temporary);
        const KeptLines kept = keptLinesOfSixMembers();
        {
            GroupRecords records(kept.members, 256 << 10, dir.path("out/out.txt"));
            for (const auto& [member, line] : kept.added) {
                records.add(member, line);
            }
            EXPECT_EQ(filesIn(c.tookIt), c.filesBefore + 1) << "the scratch file is there";
            EXPECT_EQ(records.members(), kept.members) << "no member is given up";
            for (std::size_t member = 1; member < kept.members; ++member) {
                EXPECT_EQ(replayed(records, member), kept.linesOf(member)) << "member " << member;
            }
        }
        EXPECT_EQ(filesIn(c.tookIt), c.filesBefore) << "no scratch file is left";
    }
}

} // namespace
