// Files that cannot be used: bad names, read-only places, folders, FIFOs and devices, an output
// that another run is writing, a disk that fills up, a log that disappears during the run. Each
// ends on the error screen, and no file is lost or changed beyond what the run had written.
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <sys/stat.h>

#include "fault_test.h"
#include "files/line_file.h"
#include "files/line_writer.h"

namespace {

namespace fs = std::filesystem;

std::string expectedOutput(const std::string& name) {
    return readFile(fs::path(CALLSIEVE_EXPECTED) / name);
}

struct BadName {
    const char* name;
    std::function<void(const fs::path& workDir)> prepare;
    std::string log, list, out;
    const char* heading;
};

void PrintTo(const BadName& bad, std::ostream* out) {
    *out << bad.name;
}

void readOnlyFolder(const fs::path& dir) {
    fs::create_directory(dir / "ro");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
}

void readOnlyFile(const fs::path& dir) {
    std::ofstream(dir / "kept.out") << "an earlier output\r\n";
    fs::permissions(dir / "kept.out", fs::perms::owner_read);
}

void folder(const fs::path& dir) {
    fs::create_directory(dir / "adir");
}

// A FIFO that nobody writes: opening or reading it would wait for ever.
void fifo(const fs::path& dir) {
    ::mkfifo((dir / "log.fifo").c_str(), 0600);
}

void nothing(const fs::path&) {}

// The result of an earlier run, which a mistyped log name must not cost.
void earlierOutput(const fs::path& dir) {
    std::ofstream(dir / "contacts.out", std::ios::binary) << expectedOutput("all.out");
}

class BadNames : public FaultTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(BadNames, EndOnTheErrorScreenWithTheFilesAsTheyWere) {
    const BadName& bad = GetParam();
    session.copyExamples();
    bad.prepare(session.workDir());
    const auto before = filesIn(session.workDir());
    startProgram();
    runDialog("F2", bad.log, bad.list, bad.out);
    expectErrorScreenEnd(bad.heading);
    EXPECT_EQ(filesIn(session.workDir()), before);
}

const std::string longName(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, BadNames,
    ::testing::Values(
        BadName{"OutputInReadOnlyFolder", readOnlyFolder, "log.txt", "members.txt",
                "ro/contacts.out", "Cannot write the output file!"},
        BadName{"ReadOnlyOutputFile", readOnlyFile, "log.txt", "members.txt", "kept.out",
                "Cannot write the output file!"},
        BadName{"OutputIsAFolder", folder, "log.txt", "members.txt", "adir", "Not a file!"},
        BadName{"ListIsAFolder", folder, "log.txt", "adir", "contacts.out", "Not a file!"},
        BadName{"LogIsAFolder", folder, "adir", "members.txt", "contacts.out", "Not a file!"},
        BadName{"LogIsAFifo", fifo, "log.fifo", "members.txt", "contacts.out", "Not a file!"},
        // The terminal, which would wait for a key.
        BadName{"ListIsStandardInput", nothing, "log.txt", "/dev/stdin", "contacts.out",
                "Not a file!"},
        BadName{"OutputIsADevice", nothing, "log.txt", "members.txt", "/dev/full", "Not a file!"},
        // Typed over 255 characters: the line entry keeps 255, no file has that name.
        BadName{"ListNameOf300Characters", nothing, "log.txt", longName, "contacts.out",
                "File not found!"},
        BadName{"StarInTheLogName", nothing, "log*.txt", "members.txt", "contacts.out",
                "File name not allowed!"},
        BadName{"QuestionMarkInTheListName", nothing, "log.txt", "members?.txt", "contacts.out",
                "File name not allowed!"},
        BadName{"StarInTheOutputName", nothing, "log.txt", "members.txt", "out*.txt",
                "File name not allowed!"},
        BadName{"EmptyListName", nothing, "log.txt", "", "contacts.out", "No file name!"},
        BadName{"EmptyOutputName", nothing, "log.txt", "members.txt", "", "No file name!"},
        // The log is opened before the output, which then is neither created nor emptied.
        BadName{"MissingLogGivenAsTheOutput", nothing, "same.txt", "members.txt", "same.txt",
                "File not found!"},
        BadName{"MistypedLogName", earlierOutput, "lgo.txt", "members.txt", "contacts.out",
                "File not found!"},
        BadName{"EmptyLogName", earlierOutput, "", "members.txt", "contacts.out", "No file name!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another run holds the output open for writing: this one ends before emptying it.
TEST_F(FaultTest, OutputThatAnotherRunWritesEndsOnTheErrorScreenUntouched) {
    session.copyExamples();
    LineWriter otherRun;
    otherRun.openForWriting((session.workDir() / "contacts.out").string());
    otherRun.writeLine("a line of the other run");
    const auto before = filesIn(session.workDir());
    startProgram();
    runDialog("F2", "log.txt", "members.txt", "contacts.out");
    expectErrorScreenEnd("Output file in use!");
    EXPECT_EQ(filesIn(session.workDir()), before);
}

// A file size limit of 8 blocks of 512 bytes stands for a full disk: the write that would pass
// it fails (the program must not die of SIGXFSZ).
TEST_F(FaultTest, FullDiskEndsOnTheErrorScreenKeepingTheLinesWritten) {
    constexpr std::size_t limit = 8 * 512;
    const std::string all = expectedOutput("all.out");
    ASSERT_GT(all.size(), limit);
    session.copyExamples();
    const auto before = filesIn(session.workDir());
    TmuxSession::Launch launch;
    launch.setup = "ulimit -f 8";
    startProgram(launch);
    runDialog("F2", "log.txt", "members.txt", "contacts.out");
    expectErrorScreenEnd("Output file too large!");
    auto after = filesIn(session.workDir());
    const std::string out = after["contacts.out"];
    after.erase("contacts.out");
    EXPECT_EQ(after, before);
    // Every line that fitted is there, and no part of the refused one.
    EXPECT_EQ(out, all.substr(0, all.rfind("\r\n", limit - 2) + 2));
}

// The log disappears or becomes unreadable while the run works through the list: the next
// member's opening fails.
struct LogLoss {
    const char* name;
    std::function<void(const fs::path& log)> take;
    const char* heading;
};

void PrintTo(const LogLoss& loss, std::ostream* out) {
    *out << loss.name;
}

class LogLostDuringTheRun : public FaultTest, public ::testing::WithParamInterface<LogLoss> {};

TEST_P(LogLostDuringTheRun, ErrorScreenAtTheNextMemberKeepingTheOutput) {
    const LongJob job(session.workDir());
    const std::string list = readFile(session.workDir() / "members.txt");
    startProgram();
    runDialog("F2", "log.txt", "members.txt", "out.txt");
    ASSERT_TRUE(waitForBytes("out.txt", 4096));
    GetParam().take(session.workDir() / "log.txt");
    expectErrorScreenEnd(GetParam().heading);
    const std::string out = readFile(session.workDir() / "out.txt");
    EXPECT_TRUE(wholeLinesOf(out, job.expected));
    EXPECT_LT(out.size(), job.expected.size());
    EXPECT_EQ(readFile(session.workDir() / "members.txt"), list);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LogLostDuringTheRun,
    ::testing::Values(LogLoss{"Removed", [](const fs::path& log) { fs::remove(log); },
                              "File not found!"},
                      LogLoss{"MadeUnreadable",
                              [](const fs::path& log) { fs::permissions(log, fs::perms::none); },
                              "Cannot read the input file!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
