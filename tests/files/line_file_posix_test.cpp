// The file tests that rest on POSIX: permissions and the umask, sparse files, a file size limit,
// a name taken by another file while one is open, and the special files (FIFOs, terminals,
// sockets, devices) that must fail at the open.
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "files/line_writer.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/line_file_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A line over the limit is numbered in the file that is open, also when its name has come to
// lead to another file (a name cannot be taken from a file open on Windows).
TEST_F(LineFileTest, ALongLineIsNumberedInTheOpenFileWhenAnotherTakesItsName) {
    dir.write("list.txt", "a\r\nb\r\n" + std::string(LineFile::maxLineLength + 1, 'x'));
    LineFile list(3, FileRole::list);
    list.openForReading(dir.path("list.txt"));
    list.readLine();
    dir.write("other.txt", "\n\n\n\n\n\n\n\n\n\n\n\n");
    std::filesystem::rename(dir.path("other.txt"), dir.path("list.txt"));
    try {
        while (!list.atEnd()) {
            list.readLine();
        }
        ADD_FAILURE() << "no failure";
    } catch (const LineFileError& failure) {
        EXPECT_EQ(failure.cause().problem, FileProblem::lineTooLong);
        EXPECT_EQ(failure.cause().lineNumber, 3U);
    }
}

TEST_F(LineFileTest, OpenForWritingCreatesAMissingFileWithTheUmaskApplied) {
    const mode_t previous = ::umask(027);
    LineWriter file;
    file.openForWriting(dir.path("new.txt"));
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(dir.path("new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640U);
    EXPECT_EQ(status.st_size, 0);
}

// Root may write any file, so the refusal is checked in a child without root's rights; the
// failure tells the file's refusal from the folder's.
void expectRefusedWithoutRoot(const std::string& path, FileProblem problem) {
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) {
                std::_Exit(2);
            }
            LineWriter file;
            try {
                file.openForWriting(path);
            } catch (const LineFileError& failure) {
                std::_Exit(failure.cause().problem == problem ? 0 : 3);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LineFileTest, OpenForWritingFailsOnAReadOnlyFileAndLeavesItAsItWas) {
    ::chmod(dir.path("").c_str(), 0755);
    const std::string path = dir.write("readonly.txt", "precious\r\n");
    ::chmod(path.c_str(), 0444);
    expectRefusedWithoutRoot(path, FileProblem::notAllowed);
    EXPECT_EQ(dir.read("readonly.txt"), "precious\r\n");
}

TEST_F(LineFileTest, OpenForWritingFailsToCreateAFileInAReadOnlyFolder) {
    const std::string folder = dir.path("readonly");
    ::mkdir(folder.c_str(), 0555);
    ::chmod(dir.path("").c_str(), 0755);
    expectRefusedWithoutRoot(folder + "/out.txt", FileProblem::folderNotWritable);
    EXPECT_FALSE(std::filesystem::exists(folder + "/out.txt"));
}

TEST_F(LineFileTest, SizeThatDoesNotFitFails) {
    const std::string path = dir.write("huge.txt", "");
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 31), 0); // sparse: takes no space
    LineFile file;
    file.openForReading(path);
    try {
        file.sizeInBytes();
        ADD_FAILURE() << "no failure";
    } catch (const LineFileError& failure) {
        EXPECT_EQ(failure.cause().problem, FileProblem::fileTooLarge);
    }
}

TEST_F(LineFileTest, AWriteTheFileSystemRefusesFailsKeepingExactlyTheLinesBefore) {
    LineWriter file(FileRole::output);
    file.openForWriting(dir.path("out.txt"));
    {
        const FileSizeLimit limit(15); // two lines of 6 bytes fit, the third does not
        file.writeLine("Q1AB");
        file.writeLine("Q2CD");
        try {
            file.writeLine("Q3EF");
            ADD_FAILURE() << "no failure";
        } catch (const LineFileError& failure) {
            EXPECT_EQ(failure.cause().problem, FileProblem::fileTooLarge);
            EXPECT_EQ(failure.cause().operation, FileOperation::writing);
            EXPECT_EQ(failure.cause().linesWritten, 2U) << "the lines the output holds";
        }
    }
    file.close();
    EXPECT_EQ(dir.read("out.txt"), "Q1AB\r\nQ2CD\r\n") << "no part of the refused line";
}

// A file that is not a regular file, and what it takes to make it.
struct SpecialFile {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;
    FileProblem problem;    // what the failure tells of it
    bool writable;          // worth opening for writing too
    int standardInput = -1; // what the opening child gets as its standard input
};

// The other ends of the pipes, the terminal and the FIFO, held open while the cases run, so
// that a read of them would wait and a write would reach them.
class SpecialFileTest : public LineFileTest {
  protected:
    ~SpecialFileTest() override {
        for (const int fd : held) {
            ::close(fd);
        }
    }

    int hold(int fd) {
        held.push_back(fd);
        return fd;
    }

    // True when no byte arrived at the held end (which does not wait).
    static bool nothingArrived(int fd) {
        char byte = 0;
        return ::read(fd, &byte, 1) <= 0;
    }

    std::vector<int> held;
};

// Each open runs in a child that a watchdog ends after two seconds, so that a hang fails its
// case instead of stopping the test run; the failure must tell what kind of file it met.
void expectPromptFailure(const std::string& path, bool forWriting, int standardInput,
                         FileProblem problem) {
    EXPECT_EXIT(
        {
            if (standardInput >= 0) {
                ::dup2(standardInput, STDIN_FILENO);
            }
            ::alarm(2);
            LineFile file;
            LineWriter output;
            try {
                forWriting ? output.openForWriting(path) : file.openForReading(path);
            } catch (const LineFileError& failure) {
                std::_Exit(failure.cause().problem == problem ? 0 : 3);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SpecialFileTest, EveryFileThatIsNotRegularFailsAtTheOpenAtOnceAndReceivesNothing) {
    int fifoEnd = -1;
    int terminal = -1;
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK), 0);
    hold(pipeEnds[0]);
    hold(pipeEnds[1]);
    const SpecialFile cases[] = {
        {"FIFO without a writer or reader",
         [](const TempDir& d) {
             const std::string path = d.path("lone.fifo");
             ::mkfifo(path.c_str(), 0600);
             return path;
         },
         FileProblem::isPipe, true},
        {"FIFO with its other end open",
         [&](const TempDir& d) {
             const std::string path = d.path("held.fifo");
             ::mkfifo(path.c_str(), 0600);
             fifoEnd = hold(::open(path.c_str(), O_RDWR | O_NONBLOCK));
             return path;
         },
         FileProblem::isPipe, true},
        {"terminal",
         [&](const TempDir&) {
             terminal = hold(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
             ::grantpt(terminal);
             ::unlockpt(terminal);
             return std::string(::ptsname(terminal));
         },
         FileProblem::isDevice, true},
        {"socket",
         [&](const TempDir& d) {
             const std::string path = d.path("sock");
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             const int server = hold(::socket(AF_UNIX, SOCK_STREAM, 0));
             ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             ::listen(server, 1);
             return path;
         },
         FileProblem::isSocket, true},
        {"null device", [](const TempDir&) { return std::string("/dev/null"); },
         FileProblem::isDevice, true},
        {"pipe read end",
         [&](const TempDir&) { return "/proc/self/fd/" + std::to_string(pipeEnds[0]); },
         FileProblem::isPipe, false},
        {"pipe write end",
         [&](const TempDir&) { return "/proc/self/fd/" + std::to_string(pipeEnds[1]); },
         FileProblem::isPipe, true},
        {"standard input on a silent pipe",
         [](const TempDir&) { return std::string("/dev/stdin"); }, FileProblem::isPipe, false,
         pipeEnds[0]},
    };
    for (const SpecialFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(dir);
        expectPromptFailure(path, false, c.standardInput, c.problem);
        if (c.writable) {
            expectPromptFailure(path, true, c.standardInput, c.problem);
        }
    }
    EXPECT_TRUE(nothingArrived(fifoEnd));
    EXPECT_TRUE(nothingArrived(terminal));
    EXPECT_TRUE(nothingArrived(pipeEnds[0]));
}

} // namespace
