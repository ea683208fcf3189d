#include "extract/member_scan.h"
#include "files/line_file_error.h"
#include "tests/support/per_member_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What one member's pass gives: the accepted lines, and whether it ended in a failure.
struct Outcome {
    Lines records;
    bool failed = false;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << (outcome.failed ? "failed after" : "ended with") << " " << outcome.records.size()
        << " records:";
    for (const std::string& record : outcome.records) {
        out << " [" << record << "]";
    }
    return out;
}

// A member by its calls.
struct Query {
    std::vector<std::string> calls;
    std::string modeFilter;
    bool uniqueOnly;
};

// The pass as plainly described: every log line read in turn and put to the match rules.
Outcome lineByLine(const std::string& path, const Query& query) {
    Outcome outcome;
    LineFile log;
    log.openForReading(path);
    try {
        while (!log.atEnd()) {
            const std::string line = log.readLine();
            const auto accepts = [&](const std::string& call) {
                return PerMember::acceptsRecord(line, call, query.modeFilter);
            };
            if (std::any_of(query.calls.begin(), query.calls.end(), accepts)) {
                outcome.records.push_back(line);
                if (query.uniqueOnly) {
                    break;
                }
            }
        }
    } catch (const LineFileError&) {
        outcome.failed = true;
    }
    return outcome;
}

Outcome scanned(const std::string& path, const Query& query, std::size_t blockSize) {
    Outcome outcome;
    LineFile log(blockSize);
    log.openForReading(path);
    const std::vector<std::string_view> calls(query.calls.begin(), query.calls.end());
    try {
        findMemberRecords(
            log, calls, query.modeFilter, query.uniqueOnly,
            [&](std::string_view line) { outcome.records.emplace_back(line); }, [] {});
    } catch (const LineFileError&) {
        outcome.failed = true;
    }
    return outcome;
}

std::vector<Query> allQueries(const std::vector<std::vector<std::string>>& members,
                              const std::vector<std::string>& modes) {
    std::vector<Query> queries;
    for (const std::vector<std::string>& member : members) {
        for (const std::string& mode : modes) {
            queries.push_back({member, mode, false});
            queries.push_back({member, mode, true});
        }
    }
    return queries;
}

void expectSameAsLineByLine(const std::string& path, const std::vector<Query>& queries,
                            std::initializer_list<std::size_t> blockSizes) {
    for (const Query& query : queries) {
        const Outcome expected = lineByLine(path, query);
        for (std::size_t block : blockSizes) {
            std::string calls;
            for (const std::string& call : query.calls) {
                calls += "[" + call + "]";
            }
            SCOPED_TRACE("member " + calls + ", mode [" + query.modeFilter + "], " +
                         (query.uniqueOnly ? "unique" : "all") + ", block " +
                         std::to_string(block));
            EXPECT_EQ(scanned(path, query, block), expected);
        }
    }
}

class MemberScanTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(MemberScanTest, FindsWhatReadingLineByLineFinds) {
    const struct {
        const char* name;
        std::string log;
    } logs[] = {
        {"contest export", "QSO: 14025 CW 2024-03-16 1203 Q9ZZ 599 001 Q1AB 599 042\r\n"
                           "QSO: 14026 CW 2024-03-16 1204 Q9ZZ 599 002 Q1ABC 599 043\r\n"
                           "QSO: 14200 SSB 2024-03-16 1210 Q9ZZ 59 003 Q1AB/P 59 044\r\n"
                           "QSO: 14074 FT8 2024-03-16 1220 Q9ZZ -10 004 Q2CD -12 045 via Q1AB\r\n"
                           "QSO: 7030 CW 2024-03-16 1300 Q9ZZ 599 005 Q1ABC 599 Q1AB 599\r\n"
                           "QSO: 7040 CW 2024-03-16 1301 Q9ZZ 599 006 Q1AB 599 046\r\n"},
        {"every kind of line end",
         "Q1AB 599 CW\rQ1AB 579 SSB\nQ1AB 559 CW\r\n\nQ1AB 339\n\rAB C\r\r\nB"},
        {"last line without end, mark later", "x Q1AB CW\r\nQ1AB\x1aQ1AB 599 CW\r\n"},
    };
    const std::vector<Query> queries = allQueries({{"Q1AB"},
                                                   {"Q1A"},
                                                   {"B"},
                                                   {"AB C"},
                                                   {"Q1AB\t"},
                                                   {""},
                                                   {"Q1AB", "Q1ABC"},
                                                   {"Q1ABC", "Q9ZZ", "Q1AB"},
                                                   {"Q1AB", "Q1AB"},
                                                   {"Q2CD", "", "B"}},
                                                  {"", "CW"});
    for (const auto& log : logs) {
        SCOPED_TRACE(log.name);
        expectSameAsLineByLine(dir.write("log.txt", log.log), queries,
                               {1, 2, 3, 7, 64, LineFile::defaultBlockSize});
    }
}

TEST_F(MemberScanTest, FailsAtTheSameLongLineAsReadingLineByLine) {
    const std::string overLimit(LineFile::maxLineLength + 1, 'x');
    std::string manyRecords;
    for (int i = 0; i < 2000; ++i) {
        manyRecords += "Q1AB " + std::to_string(i) + (i % 2 == 0 ? " CW\r\n" : " SSB\r\n");
    }
    const std::string logs[] = {
        "Q1AB CW\r\nQ1AB SSB\r\n" + overLimit + "\r\nQ1AB CW\r\n",
        "Q2CD\r\n" + overLimit + "Q1AB\r\nQ1AB CW\r\n",
        "Q2CD SSB\r\nQ1AB SSB\r\n" + overLimit,
        manyRecords + overLimit + "\r\n" + manyRecords,
    };
    const std::vector<Query> queries = allQueries({{"Q1AB"}, {""}, {"Q2CD", "Q1AB"}}, {"", "CW"});
    for (const std::string& log : logs) {
        SCOPED_TRACE(log.substr(0, 20));
        expectSameAsLineByLine(dir.write("log.txt", log), queries,
                               {7, 1000, LineFile::defaultBlockSize});
    }
}

TEST_F(MemberScanTest, FindsWhatReadingLineByLineFindsInRandomLogs) {
    const std::string_view pieces[] = {"Q1AB", "Q1ABC", "Q1AB/P", "Q1A", "via ", "VIA ", "CW",
                                       "SSB",  " ",     "x",      "\t",  "\r",   "\n",   "\r\n"};
    std::mt19937 random(20240316);
    const std::vector<Query> queries =
        allQueries({{"Q1AB"}, {"Q1A"}, {"AB"}, {"Q1ABC", "Q1A"}, {"AB", "Q1AB/P"}}, {"", "CW"});
    for (int round = 0; round < 60; ++round) {
        std::string log;
        const std::size_t pieceCount = random() % 400;
        for (std::size_t i = 0; i < pieceCount; ++i) {
            log += random() % 500 == 0 ? std::string_view("\x1a") : pieces[random() % 14];
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expectSameAsLineByLine(dir.write("log.txt", log), queries, {1, 3, 7, 64});
    }
}

TEST_F(MemberScanTest, ARaiseFromTheSinkEndsThePassUnchanged) {
    struct Stop {};
    LineFile log;
    log.openForReading(dir.write("log.txt", "Q1AB 1\r\nQ1AB 2\r\n"));
    int calls = 0;
    EXPECT_THROW(findMemberRecords(
                     log, {"Q1AB"}, "", false,
                     [&](std::string_view) {
                         ++calls;
                         throw Stop{};
                     },
                     [] {}),
                 Stop);
    EXPECT_EQ(calls, 1);
}

} // namespace
