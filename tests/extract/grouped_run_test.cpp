// The grouped run against the per-member run: for every input, grouping and failure, the same
// output bytes, the same reports in the same order, the same end, the same counts and the same
// number of opens of the log. The random rounds also hold the output and the end to the plain
// reference run, which shares no part with the engine.
#include "extract/extraction_run.h"
#include "files/line_file.h"
#include "files/line_file_error.h"
#include "logs/member_list.h"
#include "tests/extract/recording_observer.h"
#include "tests/extract/search_paths.h"
#include "tests/files/file_size_limit.h"
#include "tests/support/per_member_run.h"
#include "tests/support/reference_rules.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace {

struct BreakLike {}; // stands for a raise from the console that is no std::exception

// What a run shows to the outside.
struct Outcome {
    std::string output;
    Trace trace;
    std::string ending;
    RunCount count; // when the run returned
    int logOpens = 0;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << outcome.ending << ", list lines read " << outcome.count.listLinesRead
        << ", lines written " << outcome.count.linesWritten << ", log opened " << outcome.logOpens
        << " times\nreports:";
    for (const std::string& report : outcome.trace) {
        out << "\n  " << report;
    }
    return out << "\noutput: [" << outcome.output << "]";
}

// What goes wrong during a run, if anything.
struct Mishap {
    // noScratch: TMPDIR names a missing folder, and the output is named through /proc/self/fd,
    // a folder that takes no new file, so that no scratch file can be made
    enum class Kind { none, removeLog, raise, outputLimit, noScratch } kind = Kind::none;
    int member = 0;              // removeLog, raise: at the status report of this member (1-based)
    std::size_t outputBytes = 0; // outputLimit: the output cannot grow past this size
};

// Records the reports and, at one member's status report, removes the log or raises.
class ScriptedObserver : public RecordingObserver {
  public:
    ScriptedObserver(Mishap mishap, std::string logPath)
        : mishap_(mishap), logPath_(std::move(logPath)) {}
    void memberTaken(std::string_view member, const RunCount& soFar) override {
        RecordingObserver::memberTaken(member, soFar);
        if (++members_ != mishap_.member) {
            return;
        }
        if (mishap_.kind == Mishap::Kind::removeLog) {
            std::filesystem::remove(logPath_);
        } else if (mishap_.kind == Mishap::Kind::raise) {
            throw BreakLike{};
        }
    }

  private:
    Mishap mishap_;
    std::string logPath_;
    int members_ = 0;
};

// Counts the opens of a file. Closes are watched too: the system merges an event into an
// identical one that is still unread, and an open is never followed by another open when each
// open is closed before the next.
class OpenCounter {
  public:
    explicit OpenCounter(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) >= 0;
    }
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    int opens() const {
        if (!watching_) {
            return -1;
        }
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t length; (length = ::read(fd_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

  private:
    int fd_;
    bool watching_ = false;
};

using Engine = std::function<RunCount(const ExtractionJob&, RunObserver*)>;

const Engine perMember = [](const ExtractionJob& job, RunObserver* observer) {
    return PerMember::runExtraction(job, observer);
};

Engine grouped(ScanLimits limits) {
    return [limits](const ExtractionJob& job, RunObserver* observer) {
        return runExtraction(job, observer, limits);
    };
}

struct Variant {
    const char* name;
    ScanLimits limits;
};

constexpr std::size_t manyMembers = 1 << 17;
constexpr std::size_t plenty = 16 << 20;

// Groupings that put group boundaries, splits and block ends everywhere in small inputs.
const Variant variants[] = {
    {"as shipped", ScanLimits{}},
    {"groups of one", {1, plenty, plenty, LineFile::defaultBlockSize}},
    {"groups of two, 7-byte blocks", {2, plenty, plenty, 7}},
    {"groups of three, 1-byte blocks", {3, plenty, plenty, 1}},
    {"read ahead stops at one byte", {5, 1, plenty, 64}},
    {"records split the groups", {manyMembers, plenty, 400, 16}},
    {"no room for records", {manyMembers, plenty, 0, 3}},
};

struct Inputs {
    std::string log;
    std::string list;
    std::string modeFilter;
    JobKind kind = JobKind::allRecords;
    bool listAsCalls = false;
};

// A file opened for the run's time.
struct Descriptor {
    explicit Descriptor(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

class GroupedRunTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::optional<FileCause> scratchFailure; // of the last run

    Outcome run(const Engine& engine, const Inputs& in, const Mishap& mishap) {
        dir.write("log.txt", in.log);
        dir.write("list.txt", in.list);
        std::filesystem::remove(dir.path("out.txt"));
        ExtractionJob job{dir.path("log.txt"), dir.path("list.txt"), dir.path("out.txt"),
                          in.modeFilter, in.kind};
        job.listAsCalls = in.listAsCalls;
        std::optional<TemporaryFolder> missingFolder;
        std::optional<Descriptor> output;
        if (mishap.kind == Mishap::Kind::noScratch) {
            missingFolder.emplace(dir.path("missing"));
            output.emplace(job.outName);
            job.outName = "/proc/self/fd/" + std::to_string(output->fd);
        }
        ScriptedObserver observer(mishap, job.logName);
        Outcome outcome;
        const OpenCounter logOpens(job.logName);
        {
            std::optional<FileSizeLimit> limit;
            if (mishap.kind == Mishap::Kind::outputLimit) {
                limit.emplace(mishap.outputBytes);
            }
            try {
                outcome.count = engine(job, &observer);
                outcome.ending = "returned";
            } catch (const LineFileError&) {
                outcome.ending = "file failure";
            } catch (const BreakLike&) {
                outcome.ending = "break";
            }
        }
        outcome.logOpens = logOpens.opens();
        // What the run says of its scratch file is held apart: the per-member run has none.
        scratchFailure = std::exchange(outcome.count.scratchFailure, std::nullopt);
        outcome.output = dir.read("out.txt");
        outcome.trace = observer.trace;
        return outcome;
    }

    // Runs every grouping on every search path against the per-member run on the plain path;
    // returns the per-member outcome.
    Outcome expectSameAsPerMember(const Inputs& in, const Mishap& mishap = {}) {
        const Outcome expected = perMemberOnPlainPath(in, mishap);
        for (const SearchKernels::Path path : offeredPaths()) {
            const PathChoice choice(path);
            for (const Variant& variant : variants) {
                SCOPED_TRACE(std::string(variant.name) + ", " + nameOf(path));
                EXPECT_EQ(run(grouped(variant.limits), in, mishap), expected);
            }
        }
        return expected;
    }

    Outcome perMemberOnPlainPath(const Inputs& in, const Mishap& mishap) {
        const PathChoice choice(SearchKernels::Path::plain);
        return run(perMember, in, mishap);
    }
};

const std::string overLimit(LineFile::maxLineLength + 1, 'x');

// The jobs that a log read as lines takes: all records, the first, the table of members.
constexpr JobKind jobsOnLines[] = {JobKind::allRecords, JobKind::unique, JobKind::summary};

std::string jobName(JobKind kind) {
    return kind == JobKind::unique ? "unique" : kind == JobKind::summary ? "table" : "all records";
}

// Calls that are prefixes of one another, share their first four bytes, repeat, stand at line
// starts and ends, after "via ", before capitals and inside other calls.
const std::string trickyLog = "QSO: 14025 CW  Q9ZZ 599 K1AB 599\r\n"
                              "QSO: 14025 CW  Q9ZZ 599 K1ABC 599 K1AB 599\r\n"
                              "QSO: 14200 SSB Q9ZZ 59 K1AB/P 59 via K1A\r\n"
                              "K1A\r"
                              "via K1AB K1AB\n"
                              "VIA K1ABK1AB\r\n"
                              "\n"
                              "\r\n"
                              "W2CD K1AB\tCW x\xC4\xB3y\r\n"
                              "K1AB\r\n"
                              "K1ABx K1A9 QSO\r"
                              "\n\r"
                              "B\r\n"
                              "QSO: 7030 RTTY Q9ZZ 599 W2CD 599 via W2CD K1AB\r\n"
                              "last line K1AB";

const std::string trickyList = "K1AB\r\n"
                               "K1A\r\n"
                               "K1ABC\r\n"
                               "\r\n"
                               "  K1AB  \r\n"
                               "W2CD\r\n"
                               "K1AB\t\r\n"
                               "B\r\n"
                               "1A\r\n"
                               "AB/\r\n"
                               "QSO\r\n"
                               "   \r\n"
                               "\xC4\xB3\r\n"
                               "QSO: 7030 RTTY Q9ZZ 599 W2CD 599 via W2CD K1AB\r\n"
                               "Q9ZZ\r\n"
                               "K1AB\r\n"
                               "line K1AB";

// Many calls that share their first four bytes, some longer than twelve bytes, some repeated.
const std::string sharedStartLog = "QSO K1ABD 599 K1ABE\r\n"
                                   "K1ABCDEFGHIJKLM x\r\n"
                                   "K1ABCDEFGHIJKL\r\n"
                                   "K1ABCDEFGHIJKLMNOPQ K1ABCDEFGHIJKLMNOP\r\n"
                                   "via K1ABZ K1ABZ/P\r\n"
                                   "K1ABCD K1AB/P K1ABQ9\r\n"
                                   "K1ABC\r\n";

std::string sharedStartList() {
    std::string list;
    for (char c = 'A'; c <= 'Z'; c += 3) {
        list += std::string("K1AB") + c + "\r\n";
    }
    return list + "K1ABD\r\nK1AB\r\nK1ABCDEFGHIJKL\r\nK1ABCDEFGHIJKM\r\nK1ABCDEFGHIJKLMNOP\r\n"
                  "K1ABCD\r\nK1ABZ\r\nK1ABQ\r\nK1ABCDEFGHIJKL\r\n";
}

TEST_F(GroupedRunTest, NastyInputsGiveWhatThePerMemberRunGives) {
    const struct {
        const char* name;
        std::string log;
        std::string list;
    } cases[] = {
        {"tricky calls", trickyLog, trickyList},
        {"many calls share their first bytes", sharedStartLog, sharedStartList()},
        {"list ends without a line end", trickyLog, "W2CD\r\nK1AB"},
        {"line feeds end list lines", trickyLog, "K1AB\nW2CD\n\nB"},
        {"end-of-data mark in log and list", "K1AB 1\r\nW2CD 1\r\n\x1aK1AB 2\r\n",
         "K1AB\r\nW2CD\r\n\x1aK1AB\r\n"},
        {"empty log", "", "K1AB\r\nW2CD\r\n"},
        {"byte-order marks before the log and the list", "\xEF\xBB\xBFK1AB 1\r\nW2CD 1\r\n",
         "\xEF\xBB\xBFK1AB\r\nW2CD\r\n\xEF\xBB\xBFK1AB\r\n"},
        {"empty list", trickyLog, ""},
        {"only blank list lines", trickyLog, "\r\n  \r\n"},
        {"one member", trickyLog, "K1AB"},
        {"every line for several members", "K1AB W2CD B\r\nK1AB W2CD B\r\nK1AB W2CD B\r\n",
         "B\r\nW2CD\r\nK1AB\r\nB\r\nW2CD\r\n"},
        {"all members but one early in a line",
         "K1AB W2CD K1AB W2CD K1A 1\r\nK1A K1ABW2CD W2CD\r\n", "K1AB\r\nW2CD\r\nK1A\r\nK1AB\r\n"},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"", "CW", "K1A", " "}) {
            for (const JobKind kind : jobsOnLines) {
                SCOPED_TRACE(std::string(c.name) + ", mode [" + mode + "]" + ", " + jobName(kind));
                const Outcome expected = expectSameAsPerMember({c.log, c.list, mode, kind});
                EXPECT_EQ(static_cast<std::uint64_t>(expected.logOpens),
                          expected.count.listLinesRead + 1)
                    << "once per list line and once more";
            }
        }
    }
}

// Members that are prefixes of one another, share a long start, or run round a cycle of
// letters, against lines of their letters: each line holds many members at once, and only
// first occurrences count. BA...A ends where some of the A's end.
TEST_F(GroupedRunTest, MembersThatShareTheirStartsGiveWhatThePerMemberRunGives) {
    std::string nested = "B" + std::string(10, 'A') + "\r\n";
    for (int length = 1; length <= 40; ++length) {
        nested += std::string(length, 'A') + "\r\n";
    }
    std::string sharedStart;
    for (int i = 1; i <= 120; ++i) {
        sharedStart += std::string(30, 'A') + std::to_string(i) + "\r\n";
    }
    std::string cyclic;
    for (const std::string_view start : {"ABC", "BCA", "CAB"}) {
        for (std::size_t length = 1; length <= 9; ++length) {
            for (std::size_t i = 0; i < length; ++i) {
                cyclic += start[i % 3];
            }
            cyclic += "\r\n";
        }
    }
    const std::string letters(60, 'A');
    const std::string log =
        letters + "\r\n" + std::string(25, 'A') + " 599\r\n" + "via " + std::string(12, 'A') + " " +
        std::string(7, 'A') + "/P CW\r\n" + std::string(35, 'A') + "17 CW\r\n" + letters +
        "120\r\n" + std::string(30, 'A') + "1" + letters + "\r\nB" + std::string(10, 'A') +
        " 599\r\n" + letters + "\r\nABCABCABCABC 599\r\nABC 599 CABCAB/P CW\r\n" +
        "BCABCABCABCABCABCA\r\nCAB via ABCA CA";
    for (const std::string& list : {nested, sharedStart, cyclic, nested + sharedStart}) {
        for (const char* mode : {"", "CW"}) {
            for (const JobKind kind : jobsOnLines) {
                SCOPED_TRACE(list.substr(0, 40) + ", mode [" + mode + "]" + ", " + jobName(kind));
                const Outcome expected = expectSameAsPerMember({log, list, mode, kind});
                EXPECT_NE(expected.output, "") << "some member takes a line";
            }
        }
    }
}

// More member text than one scan's automaton may take: the group is served in parts.
TEST_F(GroupedRunTest, MembersBeyondTheMatchersBoundAreServedByLaterScans) {
    std::mt19937 random(5);
    std::string list;
    std::string log;
    for (int i = 0; i < 24; ++i) {
        std::string member(30000, 'a');
        for (char& c : member) {
            c = static_cast<char>('a' + random() % 26);
        }
        list += member + "\r\n";
        if (i % 5 == 0) {
            log += "QSO " + member + " 599\r\n";
        }
    }
    // Only the shipped limits: tiny blocks would move these long lines byte by byte.
    const Inputs in{log + "QSO K1AB\r\n", list, ""};
    const Outcome expected = perMemberOnPlainPath(in, {});
    EXPECT_EQ(std::count(expected.output.begin(), expected.output.end(), '\n'), 5);
    for (const SearchKernels::Path path : offeredPaths()) {
        const PathChoice choice(path);
        EXPECT_EQ(run(grouped(ScanLimits{}), in, {}), expected) << nameOf(path);
    }
}

TEST_F(GroupedRunTest, FailuresComeWhereThePerMemberRunMeetsThem) {
    const std::string list = "K1AB\r\nW2CD\r\nQ3EF\r\nK1AB\r\nB\r\n";
    const struct {
        const char* name;
        std::string log;
        std::string list;
        Mishap mishap;
    } cases[] = {
        {"long log line after the first records",
         trickyLog + "\r\n" + overLimit + "\r\nK1AB 1\r\n",
         list,
         {}},
        {"long log line first", overLimit + "\r\n" + trickyLog, list, {}},
        {"long last log line", trickyLog + "\r\nW2CD 2\r\n" + overLimit, list, {}},
        {"long first list line", trickyLog, overLimit + "\r\n" + list, {}},
        {"long list line amid the members",
         trickyLog,
         "K1AB\r\nW2CD\r\nB\r\n" + overLimit + "\r\nK1AB\r\n",
         {}},
        {"long last list line", trickyLog, list + overLimit, {}},
        {"log removed at the first member", trickyLog, list, {Mishap::Kind::removeLog, 1}},
        {"log removed at the third member", trickyLog, list, {Mishap::Kind::removeLog, 3}},
        {"log removed at the last member", trickyLog, list, {Mishap::Kind::removeLog, 5}},
        {"break at the first member", trickyLog, list, {Mishap::Kind::raise, 1}},
        {"break at the fourth member", trickyLog, list, {Mishap::Kind::raise, 4}},
        {"output full at once", trickyLog, list, {Mishap::Kind::outputLimit, 0, 0}},
        {"output full within a line", trickyLog, list, {Mishap::Kind::outputLimit, 0, 40}},
        {"output full after a line", trickyLog, list, {Mishap::Kind::outputLimit, 0, 60}},
    };
    for (const auto& c : cases) {
        for (const JobKind kind : jobsOnLines) {
            SCOPED_TRACE(std::string(c.name) + ", " + jobName(kind));
            const Outcome expected = expectSameAsPerMember({c.log, c.list, "", kind}, c.mishap);
            EXPECT_NE(expected.ending, "returned") << "the case shows no failure";
        }
    }
}

// Groups give up members, whose lines are dropped, and serve them again in later scans. In the
// last case a later member finds its line first and is then given up.
TEST_F(GroupedRunTest, WithoutAScratchFileGroupsGiveWhatThePerMemberRunGives) {
    const struct {
        const char* name;
        std::string log;
        std::string list;
    } cases[] = {
        {"tricky calls", trickyLog, trickyList},
        {"every line for several members", "K1AB W2CD B\r\nK1AB W2CD B\r\nK1AB W2CD B\r\n",
         "B\r\nW2CD\r\nK1AB\r\nB\r\nW2CD\r\n"},
        {"a later member found first",
         "Q3EF " + std::string(300, 'x') + "\r\nW2CD " + std::string(300, 'x') +
             "\r\nK1AB 1\r\nQ3EF 2\r\nW2CD 2\r\n",
         "K1AB\r\nW2CD\r\nQ3EF\r\n"},
    };
    bool gaveUp = false;
    for (const auto& c : cases) {
        for (const JobKind kind : jobsOnLines) {
            SCOPED_TRACE(std::string(c.name) + ", " + jobName(kind));
            const Inputs in{c.log, c.list, "", kind};
            const Mishap noScratch{Mishap::Kind::noScratch};
            const Outcome expected = perMemberOnPlainPath(in, noScratch);
            for (const Variant& variant : variants) {
                SCOPED_TRACE(variant.name);
                EXPECT_EQ(run(grouped(variant.limits), in, noScratch), expected);
                if (scratchFailure) {
                    gaveUp = true;
                    EXPECT_EQ(scratchFailure->role, FileRole::scratch);
                }
            }
        }
    }
    EXPECT_TRUE(gaveUp) << "some grouping gave up members for want of a scratch file";
}

TEST_F(GroupedRunTest, ALongLogLineFailsOnlyTheMembersThatReachIt) {
    // In unique mode K1AB and W2CD stop before the long line; Q3EF, found after it, reaches it.
    const Inputs in{"K1AB 1\r\nW2CD 1\r\n" + overLimit + "\r\nQ3EF 2\r\n",
                    "K1AB\r\nW2CD\r\nQ3EF\r\nK1AB\r\n", "", JobKind::unique};
    const Outcome expected = expectSameAsPerMember(in);
    EXPECT_EQ(expected.output, "K1AB 1\r\nW2CD 1\r\n");
    EXPECT_EQ(expected.ending, "file failure");
    EXPECT_EQ(expected.trace.back(), RecordingObserver::counted(3, 24.0F / 7.0F))
        << "the failure comes in the third member's scan";
}

// Logs and lists put together from the pieces that the rules care about.
class RandomInputs {
  public:
    explicit RandomInputs(unsigned seed) : random_(seed) {}

    Inputs next() {
        Inputs in;
        in.log = text(random_() % 300, logPieces);
        if (random_() % 3 == 0) {
            in.list = roster();
        }
        for (std::size_t lines = random_() % 12; lines > 0 && in.list.empty(); --lines) {
            in.list += text(random_() % 3, memberPieces) + pick(lineEnds);
        }
        in.modeFilter = random_() % 3 == 0 ? pick(memberPieces) : "";
        in.kind = jobsOnLines[random_() % 3];
        in.listAsCalls = random_() % 2 == 0;
        return in;
    }
    Mishap mishap(Inputs& in) {
        Mishap mishap;
        switch (random_() % 8) {
        case 0:
            in.log.insert(random_() % (in.log.size() + 1), "\r\n" + overLimit + "\r\n");
            break;
        case 1:
            in.list.insert(in.list.size() / 2, overLimit + "\r\n");
            break;
        case 2:
            mishap = {Mishap::Kind::removeLog, static_cast<int>(random_() % 6) + 1};
            break;
        case 3:
            mishap = {Mishap::Kind::raise, static_cast<int>(random_() % 6) + 1};
            break;
        case 4:
            mishap = {Mishap::Kind::outputLimit, 0, random_() % 400};
            break;
        case 5:
            mishap = {Mishap::Kind::noScratch};
            break;
        default:
            break;
        }
        return mishap;
    }
    const Variant& variant() { return variants[random_() % std::size(variants)]; }

    // A roster with or without a header: numbers that repeat, calls in either case and with
    // the marks of silent keys, other calls.
    std::string roster() {
        std::string list = random_() % 2 == 0 ? "nr;call;other calls\r\n" : "";
        for (std::size_t rows = 1 + random_() % 8; rows > 0; --rows) {
            list += std::to_string(random_() % 4) + ";" + pick(rosterCalls) + ";" +
                    pick(rosterCalls) + ", " + pick(rosterCalls) + pick(lineEnds);
        }
        return list;
    }

  private:
    static constexpr const char* logPieces[] = {
        "K1AB", "K1ABC", "K1AB/P", "K1A", "W2CD", "B",    "QSO: ", "via ", "VIA ", "CW",   "SSB",
        " ",    " ",     "599",    "x",   "\t",   "\xC4", "\r",    "\n",   "\r\n", "\r\n", "\x1a"};
    static constexpr const char* memberPieces[] = {"K1AB", "K1A", "W2CD", "B",  "C",
                                                   " ",    "CW",  "/P",   "\t", "\xC4"};
    static constexpr const char* lineEnds[] = {"\r\n", "\r", "\n"};
    static constexpr const char* rosterCalls[] = {"K1AB",   "k1ab", "K1A", "W2CD", "W2CD/SK",
                                                  "K1AB/P", "B1",   "",    "x"};

    template <std::size_t n> std::string pick(const char* const (&pieces)[n]) {
        return pieces[random_() % n];
    }
    template <std::size_t n> std::string text(std::size_t count, const char* const (&pieces)[n]) {
        std::string result;
        for (; count > 0; --count) {
            const std::string piece = pick(pieces);
            // the end-of-data mark only rarely, so that most logs are read to their end
            result += piece == "\x1a" && random_() % 8 != 0 ? " " : piece;
        }
        return result;
    }

    std::mt19937 random_;
};

// The output and the end that the reference run gives, for a round whose only mishap, if any,
// is in the inputs' bytes. A list read by its layout gives the reference the members that the
// list reader makes of it; a list that the reader fails on is left to the per-member run.
void expectAsTheReference(const Inputs& in, const Outcome& outcome) {
    Reference::Run reference;
    if (in.listAsCalls) {
        reference = Reference::extract(in.log, in.list, in.modeFilter, in.kind == JobKind::unique);
    } else {
        TempDir dir;
        LineFile file(LineFile::defaultBlockSize, FileRole::list);
        file.openForReading(dir.write("list.txt", in.list));
        std::vector<std::vector<std::string>> members;
        try {
            MemberList list(file, false);
            while (!list.atEnd()) {
                members.push_back(list.next().calls);
            }
        } catch (const LineFileError&) {
            return;
        }
        reference =
            Reference::extractMembers(in.log, members, in.modeFilter, in.kind == JobKind::unique);
    }
    EXPECT_EQ(outcome.output, reference.output);
    EXPECT_EQ(outcome.ending, reference.failed ? "file failure" : "returned");
}

TEST_F(GroupedRunTest, RandomInputsGiveWhatThePerMemberAndTheReferenceRunsGive) {
    RandomInputs inputs(20240316);
    const std::vector<SearchKernels::Path> paths = offeredPaths();
    for (int round = 0; round < 300; ++round) {
        Inputs in = inputs.next();
        const Mishap mishap = inputs.mishap(in);
        const Variant& variant = inputs.variant();
        const SearchKernels::Path path = paths[static_cast<std::size_t>(round) % paths.size()];
        SCOPED_TRACE("round " + std::to_string(round) + ", " + variant.name + ", " + nameOf(path));
        const Outcome expected = perMemberOnPlainPath(in, mishap);
        const PathChoice choice(path);
        const Outcome outcome = run(grouped(variant.limits), in, mishap);
        EXPECT_EQ(outcome, expected);
        if (mishap.kind == Mishap::Kind::none && in.kind != JobKind::summary) {
            expectAsTheReference(in, outcome);
        }
        if (HasFailure()) {
            break; // one round's report is enough to go on
        }
    }
}

} // namespace
