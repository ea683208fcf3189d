#include "tests/files/line_file_test.h"
#include "files/file_identity.h"
#include "files/line_file.h"
#include "files/line_file_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace {

const std::size_t smallBlocks[] = {1, 2, 3, 5, LineFile::defaultBlockSize};

std::string longText(std::size_t length) {
    return std::string(length, 'x');
}

// Every byte value except the two line ends and the end-of-data mark.
std::string allLineBytes() {
    std::string bytes;
    for (int code = 0; code < 256; ++code) {
        if (code != '\r' && code != '\n' && code != 26) {
            bytes += static_cast<char>(code);
        }
    }
    return bytes;
}

struct CutCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST_F(LineFileTest, CutsLinesAtEveryKindOfLineEndAcrossBlockBoundaries) {
    const CutCase cases[] = {
        {"crlf", "Q1AB 599\r\nQ2CD 579\r\n", {"Q1AB 599", "Q2CD 579"}},
        {"cr alone", "Q1AB\rQ2CD\r", {"Q1AB", "Q2CD"}},
        {"lf alone", "Q1AB\nQ2CD\n", {"Q1AB", "Q2CD"}},
        {"mixed", "a\r\nb\rc\nd\r\n", {"a", "b", "c", "d"}},
        {"cr then two lf", "first\r\n\nsecond\r", {"first", "", "second"}},
        {"lf then cr", "a\n\rb", {"a", "", "b"}},
        {"two cr", "a\r\rb", {"a", "", "b"}},
        {"last line without end", "a\r\nlast", {"a", "last"}},
        {"empty file", "", {}},
        {"only crlf", "\r\n", {""}},
        {"only lf", "\n", {""}},
        {"mark ends the data",
         "ABC\x1a"
         "DEF\r\n",
         {"ABC"}},
        {"mark first",
         "\x1a"
         "ABC\r\n",
         {}},
        {"mark after a carriage return", "AB\r\x1a\nCD", {"AB"}},
        {"every other byte value",
         allLineBytes() + "\r\n" + allLineBytes(),
         {allLineBytes(), allLineBytes()}},
    };
    for (const CutCase& c : cases) {
        const std::string path = dir.write("log.txt", c.bytes);
        for (std::size_t block : smallBlocks) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            EXPECT_EQ(readAllLines(file), c.lines);
            EXPECT_THROW(file.readLine(), LineFileError);
            EXPECT_TRUE(file.atEnd());
        }
    }
}

// Each line as readLine gives it, and from the position after every line the same lines again,
// also once the file has been read to its end: a carriage return at the end of a block whose
// line feed is still to come, and the end-of-data mark, are kept in the position.
TEST_F(LineFileTest, GoesOnFromEveryLinePositionAsItWentOnFromThere) {
    const std::string logs[] = {
        "Q1AB 599\r\nQ2CD\rQ3EF\n\nQ4GH",
        "\r\n\r\n\r\r\n\n\r",
        "A\r\nB\x1a\r\nC\r\n",
        std::string(9, 'x') + "\r\n" + std::string(3, 'y') + "\r",
    };
    for (const std::string& bytes : logs) {
        const std::string path = dir.write("log.txt", bytes);
        for (const std::size_t block : smallBlocks) {
            SCOPED_TRACE(testing::PrintToString(bytes) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            const Lines expected = readAllLines(file);
            file.rewind();
            Lines lines;
            std::vector<LinePosition> positions{file.linePosition()};
            while (const std::optional<std::string_view> line = file.nextLine()) {
                lines.emplace_back(*line);
                positions.push_back(file.linePosition());
            }
            EXPECT_EQ(lines, expected);
            for (std::size_t i = 0; i < positions.size(); ++i) {
                file.readFrom(positions[i]);
                EXPECT_EQ(readAllLines(file), Lines(expected.begin() + i, expected.end()))
                    << "from line " << i;
            }
        }
    }
}

// Only the three bytes of a UTF-8 byte-order mark, and only before anything is read.
TEST_F(LineFileTest, AByteOrderMarkIsSeenOnlyAtTheStartAndSkippedOnlyWhenAsked) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t mark;
        Lines afterSkip;
    } cases[] = {
        {"mark then lines", "\xEF\xBB\xBFQ1AB\r\nQ2CD\r\n", 3, {"Q1AB", "Q2CD"}},
        {"no mark", "Q1AB\r\n", 0, {"Q1AB"}},
        {"two bytes of a mark", "\xEF\xBBQ1AB\r\n", 0, {"\xEF\xBBQ1AB"}},
        {"only a mark", "\xEF\xBB\xBF", 3, {}},
        {"mark then a line end", "\xEF\xBB\xBF\r\nQ1AB", 3, {"", "Q1AB"}},
        {"end-of-data mark inside", "\xEF\xBB\x1a\xBF", 0, {"\xEF\xBB"}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("list.txt", c.bytes);
        for (std::size_t block : smallBlocks) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            EXPECT_EQ(file.byteOrderMarkAhead(), c.mark);
            EXPECT_EQ(file.byteOrderMarkAhead(), c.mark) << "consumes nothing";
            file.skipByteOrderMark();
            EXPECT_EQ(file.byteOrderMarkAhead(), 0U);
            EXPECT_EQ(readAllLines(file), c.afterSkip);
        }
    }
}

// UTF-16 in either byte order: "Q1AB", a tab and "Müller", a line end, then a character beyond
// 16 bits (a surrogate pair) and a lone surrogate.
std::string utf16(bool bigEndian, const std::vector<char16_t>& units) {
    std::string bytes;
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST_F(LineFileTest, UTF16TextIsReadAsUTF8InEitherByteOrder) {
    const std::vector<char16_t> units = {0xFEFF, 'Q',    '1',    'A',  'B', '\t', 'M',
                                         0xFC,   'l',    'l',    'e',  'r', '\r', '\n',
                                         0xD83D, 0xDE00, 0xDC00, '\n', 'Z'};
    const Lines expected = {"Q1AB\tM\xC3\xBCller", "\xF0\x9F\x98\x80\xEF\xBF\xBD", "Z"};
    for (const bool bigEndian : {false, true}) {
        for (const std::string& tail : {std::string(), std::string("\x20")}) {
            const std::string path = dir.write("list.txt", utf16(bigEndian, units) + tail);
            for (std::size_t block : smallBlocks) {
                SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + "-endian, block " +
                             std::to_string(block) + (tail.empty() ? "" : ", odd last byte"));
                LineFile file(block);
                file.openForReading(path);
                EXPECT_EQ(file.zeroBytesAtStart(), LineFile::ZeroBytes::none);
                EXPECT_EQ(file.byteOrderMarkAhead(), 3U) << "the mark is UTF-8's now";
                file.skipByteOrderMark();
                Lines lines = expected;
                if (!tail.empty()) {
                    lines.back() += "\xEF\xBF\xBD";
                }
                EXPECT_EQ(readAllLines(file), lines);
                EXPECT_EQ(file.fileBytesRead(), file.fullSizeInBytes()) << "the part read";
                file.rewind();
                EXPECT_EQ(file.readLine(), "\xEF\xBB\xBF" + expected.front());
                const LinePosition second = file.linePosition();
                const Lines rest = readAllLines(file);
                file.readFrom(second);
                EXPECT_EQ(readAllLines(file), rest) << "read on from a position in the text";
            }
        }
    }
}

TEST_F(LineFileTest, ZeroBytesAreFoundInTheFirstLineOrAfterIt) {
    using enum LineFile::ZeroBytes;
    const struct {
        const char* name;
        std::string bytes;
        LineFile::ZeroBytes zeros;
    } cases[] = {
        {"text", "Q1AB\r\nQ2CD\r\n", none},
        {"empty", "", none},
        {"a zip archive (a spreadsheet)", std::string("PK\x03\x04\x14\0\x06\0", 8), inFirstLine},
        {"a compound document, its mark before the zeros",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), inFirstLine},
        {"a zero byte at 4095", std::string(4095, 'x') + '\0', inFirstLine},
        {"a zero byte at 4096", std::string(4096, 'x') + '\0', none},
        {"a zero byte after the first line", std::string("Log\r\n\0\0", 7), afterFirstLine},
        {"UTF-16 text", std::string("\xFF\xFEQ\0", 4), none},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("log.txt", c.bytes);
        for (std::size_t block : smallBlocks) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            file.atEnd(); // the first block read, as the run reads the log's
            EXPECT_EQ(file.zeroBytesAtStart(), c.zeros);
            LineFile fresh(block);
            fresh.openForReading(path);
            EXPECT_EQ(readAllLines(file), readAllLines(fresh)) << "reading goes on where it stood";
        }
    }
}

TEST_F(LineFileTest, AMarkAfterTheFirstByteIsText) {
    const std::string path = dir.write("list.txt", "a\r\n\xEF\xBB\xBF"
                                                   "b\r\n");
    LineFile file;
    file.openForReading(path);
    EXPECT_EQ(file.readLine(), "a");
    EXPECT_EQ(file.byteOrderMarkAhead(), 0U);
    file.skipByteOrderMark();
    EXPECT_EQ(file.readLine(), "\xEF\xBB\xBF"
                               "b");
}

TEST_F(LineFileTest, MarkStaysUnreadAndSizeCountsEveryByte) {
    LineFile file;
    file.openForReading(dir.write("log.txt", "ABC\x1a"
                                             "DEF"));
    EXPECT_EQ(file.sizeInBytes(), 7);
    EXPECT_FALSE(file.atEnd());
    EXPECT_EQ(file.readLine(), "ABC");
    EXPECT_TRUE(file.atEnd());
    EXPECT_THROW(file.readLine(), LineFileError);
    EXPECT_THROW(file.readWholeLines(), LineFileError);
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.sizeInBytes(), 7);
}

TEST_F(LineFileTest, EmptyFile) {
    LineFile file;
    file.openForReading(dir.write("empty.txt", ""));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.sizeInBytes(), 0);
    EXPECT_THROW(file.readLine(), LineFileError);
}

struct LimitCase {
    const char* name;
    std::string bytes;
    Lines linesBefore; // read before the failure, or all lines when fails is false
    bool fails;
};

TEST_F(LineFileTest, LinesOverTheLimitFail) {
    const std::string atLimit = longText(LineFile::maxLineLength);
    const std::string overLimit = longText(LineFile::maxLineLength + 1);
    const LimitCase cases[] = {
        {"at limit", atLimit + "\r\nnext", {atLimit, "next"}, false},
        {"at limit, last line", "a\n" + atLimit, {"a", atLimit}, false},
        {"over limit", "ok\r\n" + overLimit + "\r\nnever", {"ok"}, true},
        {"over limit, last line", "ok\r" + overLimit, {"ok"}, true},
    };
    for (const LimitCase& c : cases) {
        const std::string path = dir.write("log.txt", c.bytes);
        for (std::size_t block : {std::size_t{7}, std::size_t{1000}, LineFile::defaultBlockSize}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            Lines lines;
            for (std::size_t i = 0; i < c.linesBefore.size(); ++i) {
                lines.push_back(file.readLine());
            }
            EXPECT_EQ(lines, c.linesBefore);
            if (c.fails) {
                EXPECT_THROW(file.readLine(), LineFileError);
            } else {
                EXPECT_TRUE(file.atEnd());
            }
        }
    }
}

// Whole-line reads hand over the file's bytes unchanged, never split a line, and stop before
// a line over the limit, which the next call then fails on.
TEST_F(LineFileTest, ReadWholeLinesGivesTheBytesInWholeLines) {
    std::string manyLines;
    for (int i = 0; i < 3000; ++i) {
        manyLines += "QSO: 14025 CW Q1AB " + std::to_string(i) + (i % 3 == 0 ? "\r" : "\r\n");
    }
    const std::string overLimit = longText(LineFile::maxLineLength + 1);
    struct WholeCase {
        const char* name;
        std::string bytes;
        std::string readable; // what the calls give before the data ends or a call fails
        bool fails;
    };
    const WholeCase cases[] = {
        {"mixed ends", "a\r\nbb\rccc\nd", "a\r\nbb\rccc\nd", false},
        {"many lines", manyLines, manyLines, false},
        {"mark", "a\r\nb\x1azz\r\n", "a\r\nb", false},
        {"line at limit", "a\r" + longText(LineFile::maxLineLength) + "\rb",
         "a\r" + longText(LineFile::maxLineLength) + "\rb", false},
        {"long line after many", manyLines + overLimit + "\r\nlater", manyLines, true},
        {"long last line", "ok\n" + overLimit, "ok\n", true},
    };
    for (const WholeCase& c : cases) {
        const std::string path = dir.write("log.txt", c.bytes);
        for (std::size_t block :
             {std::size_t{1}, std::size_t{3}, std::size_t{1000}, LineFile::defaultBlockSize}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            LineFile file(block);
            file.openForReading(path);
            std::string readable;
            while (readable.size() < c.readable.size()) {
                const std::string_view lines = file.readWholeLines();
                ASSERT_FALSE(lines.empty());
                readable += lines;
                const bool endsLine = lines.back() == '\r' || lines.back() == '\n';
                EXPECT_TRUE(endsLine || readable == c.readable) << "a line was split";
            }
            EXPECT_EQ(readable, c.readable);
            if (c.fails) {
                EXPECT_THROW(file.readWholeLines(), LineFileError);
            } else {
                EXPECT_TRUE(file.atEnd());
            }
        }
    }
}

TEST_F(LineFileTest, NamesThatCannotNameAFileFailWithoutTouchingTheFileSystem) {
    const std::string names[] = {"", "has*star", "has?mark", std::string("nul\0byte", 8)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = name.empty() ? name : dir.path(name);
        // A file of that very name exists, where the system allows the name (not on Windows).
        const bool fileMade =
            !name.empty() && (dir.write(name, "kept\r\n"), dir.read(name) == "kept\r\n");
        LineFile file;
        LineWriter output;
        EXPECT_THROW(file.openForReading(path), LineFileError);
        EXPECT_THROW(output.openForWriting(path), LineFileError);
        if (fileMade) {
            EXPECT_EQ(dir.read(name), "kept\r\n");
        }
    }
    LineWriter output;
    EXPECT_THROW(output.openForWriting(dir.path("new?")), LineFileError);
    EXPECT_FALSE(dir.exists("new?"));
}

TEST_F(LineFileTest, OnlyTheFirst255BytesOfANameAreUsed) {
    const std::string prefix = dir.path("");
    const std::string fileName(255 - prefix.size(), 'n');
    dir.write(fileName, "found\r\n");
    LineFile file;
    file.openForReading(prefix + fileName + "ignored*?");
    EXPECT_EQ(file.readLine(), "found");
}

TEST_F(LineFileTest, OpenForReadingFailsOnMissingFilesAndDirectoriesAndLeavesItClosed) {
    LineFile file;
    EXPECT_THROW(file.openForReading(dir.path("missing.txt")), LineFileError);
    EXPECT_THROW(file.openForReading(dir.path("")), LineFileError);
    EXPECT_THROW(file.atEnd(), LineFileError); // still closed
    file.openForReading(dir.write("log.txt", "a\r\n"));
    EXPECT_EQ(file.readLine(), "a");
}

TEST_F(LineFileTest, OpenForWritingEmptiesAnExistingFileAtOnce) {
    const std::string path = dir.write("out.txt", "old content\r\n");
    LineWriter file;
    file.openForWriting(path);
    EXPECT_EQ(dir.read("out.txt"), "");
    file.writeLine("new");
    file.close();
    EXPECT_EQ(dir.read("out.txt"), "new\r\n");
}

TEST_F(LineFileTest, OpenForWritingFailsAndChangesNothingInAMissingDirectoryOrOnADirectory) {
    LineWriter file;
    EXPECT_THROW(file.openForWriting(dir.path("missing/out.txt")), LineFileError);
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_THROW(file.openForWriting(dir.path("")), LineFileError);
    EXPECT_THROW(file.writeLine("x"), LineFileError); // still closed
}

TEST_F(LineFileTest, OperationsFailInTheWrongStateAndCloseAlwaysSucceeds) {
    const std::string path = dir.write("log.txt", "a\r\nb\r\n");
    LineFile file;
    EXPECT_NO_THROW(file.close());
    EXPECT_THROW(file.readLine(), LineFileError);
    EXPECT_THROW(file.sizeInBytes(), LineFileError);
    EXPECT_THROW(file.identity(), LineFileError);

    file.openForReading(path);
    EXPECT_THROW(file.openForReading(path), LineFileError);
    EXPECT_EQ(file.readLine(), "a"); // the failed open left it as it was
    file.close();
    EXPECT_NO_THROW(file.close());
    EXPECT_THROW(file.atEnd(), LineFileError);

    LineWriter output;
    EXPECT_NO_THROW(output.close());
    EXPECT_THROW(output.writeLine("x"), LineFileError);
    output.openForWriting(dir.path("out.txt"));
    EXPECT_THROW(output.openForWriting(path), LineFileError);
    EXPECT_THROW(output.openStandardOutput(), LineFileError);
    output.writeLine("y"); // the failed opens left it as it was
    output.close();
    EXPECT_NO_THROW(output.close());
    EXPECT_THROW(output.writeLine("x"), LineFileError);
    EXPECT_EQ(dir.read("out.txt"), "y\r\n");
    EXPECT_EQ(dir.read("log.txt"), "a\r\nb\r\n");
}

TEST_F(LineFileTest, ReopeningStartsAtTheFirstByte) {
    const std::string path = dir.write("log.txt", "first\r\nsecond\r\n");
    LineFile file;
    file.openForReading(path);
    EXPECT_EQ(file.readLine(), "first");
    file.close();
    file.openForReading(path);
    EXPECT_EQ(file.readLine(), "first");
}

TEST_F(LineFileTest, SizeIsTheWholeFileWhateverWasRead) {
    LineFile file;
    file.openForReading(dir.write("list.txt", "Q1AB\r\nQ2CD\r\n"));
    EXPECT_EQ(file.sizeInBytes(), 12);
    file.readLine();
    EXPECT_EQ(file.sizeInBytes(), 12);
}

TEST_F(LineFileTest, WriteLineWritesTheBytesUnchangedThenCarriageReturnAndLineFeed) {
    std::string everyByte;
    for (int code = 0; code < 256; ++code) {
        everyByte += static_cast<char>(code);
    }
    const struct {
        Lines lines;
        std::string bytes;
    } cases[] = {
        {{""}, "\r\n"},
        {{"a", "b "}, "a\r\nb \r\n"},
        {{everyByte}, everyByte + "\r\n"},
    };
    for (const auto& c : cases) {
        LineWriter file;
        file.openForWriting(dir.path("out.txt"));
        for (const std::string& line : c.lines) {
            file.writeLine(line);
            EXPECT_EQ(dir.read("out.txt").substr(dir.read("out.txt").size() - 2), "\r\n")
                << "each line is in the file when writeLine returns";
        }
        file.close();
        EXPECT_EQ(dir.read("out.txt"), c.bytes);
    }
}

struct InputCase {
    const char* name;
    std::string outName;
    bool refused;
};

// The output is compared with the inputs by the file it opened, whatever name led there.
TEST_F(LineFileTest, AnOutputThatIsAnInputFailsAndLeavesItAsItWas) {
    const std::string listPath = dir.write("list.txt", "Q1AB\r\n");
    const std::string logPath = dir.write("log.txt", "Q1AB 599\r\n");
    std::filesystem::create_hard_link(logPath, dir.path("log-link.txt"));
    dir.write("old.out", "an earlier output\r\n");
    LineFile list;
    list.openForReading(listPath);
    LineFile log;
    log.openForReading(logPath);
    const InputFile inputs[] = {{list.identity(), FileRole::list}, {log.identity(), FileRole::log}};
    const InputCase cases[] = {
        {"the open list", listPath, true},
        {"the log", logPath, true},
        {"the log by another spelling", dir.path("./log.txt"), true},
        {"the log by a hard link", dir.path("log-link.txt"), true},
        {"another file", dir.path("old.out"), false},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineWriter output;
        if (c.refused) {
            EXPECT_THROW(output.openForWriting(c.outName, inputs), LineFileError);
            EXPECT_THROW(output.writeLine("x"), LineFileError) << "left closed";
        } else {
            output.openForWriting(c.outName, inputs);
            EXPECT_EQ(dir.read("old.out"), "");
        }
    }
    EXPECT_EQ(dir.read("list.txt"), "Q1AB\r\n");
    EXPECT_EQ(dir.read("log.txt"), "Q1AB 599\r\n");
}

// Two writers of one file would splice their lines: the second fails before emptying it.
TEST_F(LineFileTest, AFileOpenForWritingCannotBeOpenedForWritingAgainUntilClosed) {
    LineWriter first;
    first.openForWriting(dir.path("out.txt"));
    first.writeLine("first run");
    LineWriter second;
    EXPECT_THROW(second.openForWriting(dir.path("out.txt")), LineFileError);
    EXPECT_EQ(dir.read("out.txt"), "first run\r\n");
    first.writeLine("still first");
    first.close();
    EXPECT_EQ(dir.read("out.txt"), "first run\r\nstill first\r\n");
    second.openForWriting(dir.path("out.txt"));
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST_F(LineFileTest, IdentityTellsFilesApartAndKnowsOneFileByEveryName) {
    const std::string a = dir.write("a.txt", "same bytes");
    const std::string b = dir.write("b.txt", "same bytes");
    std::filesystem::create_hard_link(a, dir.path("a-link.txt"));
    const auto identityOf = [](const std::string& path) {
        LineFile file;
        file.openForReading(path);
        return file.identity();
    };
    EXPECT_NE(identityOf(a), identityOf(b));
    EXPECT_EQ(identityOf(a), identityOf(dir.path("a-link.txt")));
    EXPECT_EQ(identityOf(a), identityOf(dir.path("./a.txt")));
    LineWriter writing;
    writing.openForWriting(b);
    EXPECT_EQ(writing.identity(), identityOf(b));
}

// A name that has come to lead to the output (a link, another spelling) is not read.
TEST_F(LineFileTest, ReadingTheOutputFailsAndLeavesTheFileClosed) {
    dir.write("other.txt", "Q2CD 599\r\n");
    LineWriter output;
    output.openForWriting(dir.path("out.txt"));
    output.writeLine("Q1AB 599");
    std::filesystem::create_hard_link(dir.path("out.txt"), dir.path("out-link.txt"));
    for (const char* name : {"out.txt", "out-link.txt", "./out.txt"}) {
        SCOPED_TRACE(name);
        LineFile log;
        EXPECT_THROW(log.openForReading(dir.path(name), output.identity()), LineFileError);
        EXPECT_THROW(log.atEnd(), LineFileError) << "left closed";
    }
    LineFile log;
    log.openForReading(dir.path("other.txt"), output.identity());
    EXPECT_EQ(log.readLine(), "Q2CD 599");
    output.writeLine("Q3EF 599");
    EXPECT_EQ(dir.read("out.txt"), "Q1AB 599\r\nQ3EF 599\r\n");
}

} // namespace

// What a failure tells of itself: the file's role and name as given, what was being done and
// why, and what the message needs beside that.
struct CauseCase {
    const char* name;
    std::function<void(const TempDir& dir)> fail; // must raise LineFileError
    FileCause expected;                           // name: relative to the folder
};

FileCause expectedCause(FileRole role, const char* name, FileOperation operation,
                        FileProblem problem) {
    FileCause cause;
    cause.role = role;
    cause.name = name;
    cause.operation = operation;
    cause.problem = problem;
    return cause;
}

void openLog(const TempDir& dir, const char* name) {
    LineFile log(LineFile::defaultBlockSize, FileRole::log);
    log.openForReading(name[0] == '\0' ? std::string() : dir.path(name));
}

void openOutput(const TempDir& dir, const char* name, std::span<const InputFile> inputs = {}) {
    LineWriter output(FileRole::output);
    output.openForWriting(dir.path(name), inputs);
}

// Reads every line of a file holding two short lines and then one over the limit.
void readLongThirdLine(const TempDir& dir, bool wholeLines) {
    dir.write("list.txt", "a\r\n\nb\r\n" + longText(LineFile::maxLineLength + 1));
    LineFile list(3, FileRole::list);
    list.openForReading(dir.path("list.txt"));
    while (!list.atEnd()) {
        wholeLines ? static_cast<void>(list.readWholeLines()) : static_cast<void>(list.readLine());
    }
}

// The number of a line over the limit is counted from the bytes read, whatever line ends they
// hold and wherever the blocks cut them, also after reading went back to a line position.
TEST_F(LineFileTest, ALongLineIsNumberedFromTheBytesReadAcrossBlocks) {
    const std::string start = "a\r\nb\rc\n\r\n\nx\r";
    const std::uint64_t longLineNumber = 7;
    dir.write("list.txt", start + longText(LineFile::maxLineLength + 1));
    for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                    LineFile::defaultBlockSize}) {
        SCOPED_TRACE(block);
        LineFile list(block, FileRole::list);
        list.openForReading(dir.path("list.txt"));
        list.readLine();
        list.readLine();
        const LinePosition third = list.linePosition();
        for (const bool again : {false, true}) {
            if (again) {
                list.readFrom(third);
            }
            try {
                while (!list.atEnd()) {
                    list.readLine();
                }
                ADD_FAILURE() << "no failure";
            } catch (const LineFileError& failure) {
                EXPECT_EQ(failure.cause().problem, FileProblem::lineTooLong);
                EXPECT_EQ(failure.cause().lineNumber, longLineNumber) << (again ? "again" : "");
            }
        }
    }
}

TEST_F(LineFileTest, AFailureCarriesItsCause) {
    using enum FileRole;
    using enum FileOperation;
    using enum FileProblem;
    FileCause longLine = expectedCause(list, "list.txt", reading, lineTooLong);
    longLine.lineNumber = 4;
    FileCause outputIsList = expectedCause(output, "list.txt", opening, outputIsInput);
    outputIsList.input = list;
    const CauseCase cases[] = {
        {"missing file", [](const TempDir& d) { openLog(d, "nosuch.txt"); },
         expectedCause(log, "nosuch.txt", opening, noSuchFile)},
        {"missing folder", [](const TempDir& d) { openLog(d, "old/log.txt"); },
         expectedCause(log, "old/log.txt", opening, noSuchFolder)},
        {"output in a missing folder", [](const TempDir& d) { openOutput(d, "new/out.txt"); },
         expectedCause(output, "new/out.txt", opening, noSuchFolder)},
        {"a folder to read", [](const TempDir& d) { openLog(d, "sub"); },
         expectedCause(log, "sub", opening, isFolder)},
        {"a folder to write", [](const TempDir& d) { openOutput(d, "sub"); },
         expectedCause(output, "sub", opening, isFolder)},
        {"no name", [](const TempDir& d) { openLog(d, ""); },
         expectedCause(log, "", opening, noName)},
        {"a wildcard", [](const TempDir& d) { openLog(d, "*.txt"); },
         expectedCause(log, "*.txt", opening, unusableName)},
        {"the output is the list",
         [](const TempDir& d) {
             LineFile input;
             input.openForReading(d.path("list.txt"));
             const InputFile inputs[] = {{input.identity(), list}};
             openOutput(d, "list.txt", inputs);
         },
         outputIsList},
        {"the output of another run",
         [](const TempDir& d) {
             LineWriter other;
             other.openForWriting(d.path("out.txt"));
             openOutput(d, "out.txt");
         },
         expectedCause(output, "out.txt", opening, outputInUse)},
        {"a long line read alone", [](const TempDir& d) { readLongThirdLine(d, false); }, longLine},
        {"a long line read with others", [](const TempDir& d) { readLongThirdLine(d, true); },
         longLine},
    };
    std::filesystem::create_directory(dir.path("sub"));
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("list.txt", "Q1AB\r\n");
        try {
            c.fail(dir);
            ADD_FAILURE() << "no failure";
        } catch (const LineFileError& failure) {
            const FileCause& cause = failure.cause();
            const std::string name = c.expected.name.empty() ? "" : dir.path(c.expected.name);
            EXPECT_EQ(cause.role, c.expected.role);
            EXPECT_EQ(cause.name, name);
            EXPECT_EQ(cause.operation, c.expected.operation);
            EXPECT_EQ(cause.problem, c.expected.problem) << failure.what();
            EXPECT_EQ(cause.input, c.expected.input);
            EXPECT_EQ(cause.lineNumber, c.expected.lineNumber);
        }
    }
}
