// The file tests that rest on Windows: names typed in code page 437, names and devices that
// Windows refuses or that are not files on a disk, and the sharing with other programs.
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "files/line_writer.h"
#include "tests/files/line_file_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <windows.h>

namespace {

// Code 130 is "é" in code page 437, code 225 is "ß". The typed bytes are put together by
// hand: std::filesystem would convert them by another code page.
TEST_F(LineFileTest, NamesAreTypedInCodePage437) {
    const std::string typed = dir.path("") + "caf\x82-\xe1.txt";
    const std::filesystem::path wide =
        std::filesystem::path(dir.path("")) / L"caf\u00e9-\u00df.txt";
    LineWriter output;
    output.openForWriting(typed);
    output.writeLine("Q1AB");
    output.close();
    ASSERT_TRUE(std::filesystem::exists(wide));
    LineFile input;
    input.openForReading(typed);
    EXPECT_EQ(input.readLine(), "Q1AB");
}

TEST_F(LineFileTest, NamesThatWindowsRefusesFailInBothDirections) {
    for (const char* name : {"a<b.txt", "a>b.txt", "a|b.txt", "a\"b.txt"}) {
        SCOPED_TRACE(name);
        LineFile file;
        LineWriter output;
        EXPECT_THROW(file.openForReading(dir.path(name)), LineFileError);
        EXPECT_THROW(output.openForWriting(dir.path(name)), LineFileError);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("")));
}

// A named pipe whose server waits: a read would wait for it, a write would reach it.
class NamedPipe {
  public:
    NamedPipe()
        : server_(CreateNamedPipeW(LR"(\\.\pipe\callsieve-files-test)", PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 4096,
                                   4096, 0, nullptr)) {}
    ~NamedPipe() { CloseHandle(server_); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool nothingArrived() const {
        DWORD available = 0;
        return PeekNamedPipe(server_, nullptr, 0, nullptr, &available, nullptr) == 0 ||
               available == 0;
    }

  private:
    HANDLE server_;
};

TEST_F(LineFileTest, DevicesAndPipesAreNoFilesAndFailAtTheOpen) {
    const NamedPipe pipe;
    for (const char* name : {"NUL", "CON", R"(\\.\pipe\callsieve-files-test)"}) {
        SCOPED_TRACE(name);
        LineFile file;
        LineWriter output;
        EXPECT_THROW(file.openForReading(name), LineFileError);
        EXPECT_THROW(output.openForWriting(name), LineFileError);
    }
    EXPECT_TRUE(pipe.nothingArrived());
}

std::string readShared(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Other programs may read the log, the list and the output, and change the inputs, while the
// run has them open.
TEST_F(LineFileTest, OtherProgramsMayReadAndWriteTheFilesWhileTheRunHasThemOpen) {
    const std::string logPath = dir.write("log.txt", "Q1AB 599\r\n");
    LineFile log;
    log.openForReading(logPath);
    LineWriter output;
    output.openForWriting(dir.path("out.txt"));
    output.writeLine("Q1AB 599");
    EXPECT_EQ(readShared(logPath), "Q1AB 599\r\n");
    EXPECT_EQ(readShared(dir.path("out.txt")), "Q1AB 599\r\n");
    std::ofstream(logPath, std::ios::binary | std::ios::app) << "Q2CD 579\r\n";
    EXPECT_EQ(readShared(logPath), "Q1AB 599\r\nQ2CD 579\r\n");
    EXPECT_EQ(log.readLine(), "Q1AB 599");
}

// A log that another program holds open for writing when it is opened is read all the same,
// and a name that leads to the output is still refused beside it.
TEST_F(LineFileTest, ALogThatAnotherProgramWritesOpensAndTheOutputStaysRefused) {
    const std::string logPath = dir.write("log.txt", "Q1AB 599\r\n");
    std::ofstream logger(logPath, std::ios::binary | std::ios::app);
    LineWriter output;
    output.openForWriting(dir.path("out.txt"));
    LineFile log;
    log.openForReading(logPath, output.identity());
    EXPECT_EQ(log.readLine(), "Q1AB 599");
    log.close();
    EXPECT_THROW(log.openForReading(dir.path("out.txt"), output.identity()), LineFileError);
    logger << "Q2CD 579\r\n";
    logger.close();
    EXPECT_EQ(readShared(logPath), "Q1AB 599\r\nQ2CD 579\r\n");
}

// A file that another program holds open with share mode 0 (as some loggers hold their log)
// opens for no one else: the cause says it is in use, for the log as for the output.
TEST_F(LineFileTest, AFileThatAnotherProgramSharesWithNoOneIsInUse) {
    const std::string path = dir.write("log.txt", "Q1AB 599\r\n");
    const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "writing" : "reading");
        LineFile file(LineFile::defaultBlockSize, FileRole::log);
        LineWriter output(FileRole::output);
        try {
            writing ? output.openForWriting(path) : file.openForReading(path);
            ADD_FAILURE() << "the open did not fail";
        } catch (const LineFileError& failure) {
            EXPECT_EQ(failure.cause().problem, FileProblem::inUse);
            EXPECT_EQ(failure.cause().operation, FileOperation::opening);
        }
    }
    CloseHandle(holder);
    EXPECT_EQ(readShared(path), "Q1AB 599\r\n");
}

} // namespace
