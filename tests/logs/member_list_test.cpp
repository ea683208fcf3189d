// Membership lists in every layout: the layout told from the first lines, the members formed
// from a roster's rows, the dates of its date columns.
#include "logs/member_list.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A member as a failure shows it. It stands beside Member's namespace, where the test
// framework looks for it.
static void PrintTo(const Member& m, std::ostream* out) {
    *out << "{" << m.number << ":";
    for (const std::string& call : m.calls) {
        *out << " " << call;
    }
    *out << " " << m.dates.from << "-" << m.dates.to << "}";
}

namespace {

constexpr std::size_t none = ListLayout::none;

// Reads the list as the run does and gives its members.
struct ReadList {
    std::vector<Member> members;
    ListLayout layout;
    std::uint64_t passedOver = 0;
};

ReadList readList(const std::string& text, bool asCalls = false, std::size_t blockSize = 64) {
    TempDir dir;
    LineFile file(blockSize, FileRole::list);
    file.openForReading(dir.write("list.txt", text));
    MemberList list(file, asCalls);
    ReadList read;
    read.layout = list.layout();
    read.passedOver = list.roster() != nullptr ? list.roster()->passedOver() : 0;
    while (!list.atEnd()) {
        read.members.push_back(list.next());
    }
    return read;
}

Member member(std::string number, std::vector<std::string> calls, MemberDates dates = {}) {
    return {std::move(number), std::move(calls), dates};
}

struct LayoutCase {
    const char* description;
    std::string list;
    ListLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.description;
}

ListLayout roster(char delimiter, std::size_t headerLines, std::size_t call, std::size_t number,
                  std::size_t otherCalls = none, std::size_t from = none, std::size_t to = none) {
    ListLayout layout;
    layout.delimiter = delimiter;
    layout.headerLines = headerLines;
    layout.call = call;
    layout.number = number;
    layout.otherCalls = otherCalls;
    layout.from = from;
    layout.to = to;
    return layout;
}

const LayoutCase layoutCases[] = {
    {"one call a line", "Q1AB\r\nQ2CD\r\nQ3EF\r\n", {}},
    {"one call a line with a blank line", "Q1AB\r\n\r\nQ2CD\r\n", {}},
    {"a call with a portable suffix", "Q1AB/P\r\nQ2CD\r\n", {}},
    {"a single line that holds a comma", "Q1AB,Q2CD\r\n", {}},
    {"calls with spaces and tabs around them", "  Q1AB\t\r\nQ2CD \r\n", {}},
    {"a few lines with a comment after the call among many without",
     "Q1AB\nQ2CD\nQ3EF; new\nQ4GH\nQ5IJ\n",
     {}},
    {"a header after comment lines",
     "# 20260722\ncallsign,member_id,valid_from,valid_to\nPA7RA,1,2021-01-31,\nQ2CD,2,,\n",
     roster(',', 1, 0, 1, none, 2, 3)},
    {"a pipe roster with other calls",
     "skccnr|call|name|city|state|ccnr|mbrdate\n96|AL7V|Sam|Juneau|AK|KL7V, N4SAM|11 Jan 2006\n"
     "97|Q2CD|Al|Here|ZZ||12 Jan 2006\n",
     roster('|', 1, 1, 0, 5, 6)},
    {"a call-history file",
     "# comment\n!!Order!!,Call,Name,Exch1,Misc\nKC9ECI,Tom,WI,1\nQ2CD,Al,OH,2\n",
     roster(',', 1, 0, none)},
    {"title lines, then a header in capitals",
     "Club\nThe Club's list\nCALL;NR;FROM;TO\nQ1AB;1;1947-00;-\nQ2CD;2;2001-05;2010-12\n",
     roster(';', 3, 0, 1, none, 2, 3)},
    {"title lines, then rows without a header",
     "CLUB\nThe Operators' Club\nQ1AB;1;2009-12-30;-\nQ2CD;2;2010-01-02;-\nQ3EF;3;-;-\n",
     roster(';', 0, 0, 1)},
    {"no header, the number first", "2048;3A2LF;Claude\n1;MM0DFV;Al\n7;Q3EF;Bo\n",
     roster(';', 0, 1, 0)},
    {"no header, the call first", "Q1AB;117\nQ2CD;118\n", roster(';', 0, 0, 1)},
    {"no header, a name beside the call", "Q1AB;Smith;12\nQ2CD;Jones;13\n",
     roster(';', 0, 0, none)},
    {"a quoted spreadsheet export with tabs",
     "\"Call\"\t\"Name\"\t\"Nr\"\n\"Q1AB\"\t\"Smith, J\"\t\"12\"\n\"Q2CD\"\t\"Jones, K\"\t\"13\"\n",
     roster('\t', 1, 0, 2)},
    {"a header naming the call column rufzeichen", "Nr;Rufzeichen;Name\n1;Q1AB;A\n2;Q2CD;B\n",
     roster(';', 1, 1, 0)},
    {"columns but no callsign in any", "nr;name\n1;Smith\n2;Jones\n", roster(';', 0, none, none)},
};

class ListLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ListLayouts, AreToldFromTheFirstLines) {
    std::vector<std::string> lines;
    const std::string& list = GetParam().list;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find_first_of("\r\n", at), list.size());
        lines.push_back(list.substr(at, end - at));
        at = list.find_first_not_of("\r\n", end);
        at = at == std::string::npos ? list.size() : at;
    }
    EXPECT_EQ(tellListLayout(lines), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListLayouts, ::testing::ValuesIn(layoutCases),
                         [](const auto& info) { return caseName(info.param.description); });

struct RosterCase {
    const char* description;
    std::string list;
    std::vector<Member> expected;
    std::uint64_t passedOver;
};

void PrintTo(const RosterCase& c, std::ostream* out) {
    *out << c.description;
}

constexpr Day open = noDay;

const RosterCase rosterCases[] = {
    {"a downloaded club list with dates",
     "# 20260722\r\ncallsign,member_id,valid_from,valid_to\r\nPA7RA,1,2021-01-31,\r\n"
     "q2cd,2,20150301,20201231\r\n",
     {member("1", {"PA7RA"}, {20210131, open}), member("2", {"Q2CD"}, {20150301, 20201231})},
     0},
    {"a pipe roster: other calls, silent keys, a repeated header, a rule",
     "skccnr|call|name|city|state|ccnr|mbrdate\n"
     "96|AL7V|Sam|Juneau|AK|KL7V, N4SAM, KL7SAM|11 Jan 2006\n"
     "97|N5CM/SK|Carl|Town|TX||2 Feb 2007\n"
     "------|------|------|------|------|------|------\n"
     "skccnr|call|name|city|state|ccnr|mbrdate\n"
     "98|Q3EF (SK)|Eve|City|OH|Q3EX/SK|\n",
     {member("96", {"AL7V", "KL7V", "N4SAM", "KL7SAM"}, {20060111, open}),
      member("97", {"N5CM"}, {20070202, open}), member("98", {"Q3EF", "Q3EX"})},
     2},
    {"a call-history file with one field fewer in its rows",
     "# made by hand\n!!Order!!,Call,Name,Exch1,Misc\nKC9ECI,Tom,WI,1\nq2cd,Al,OH,\n",
     {member("", {"KC9ECI"}), member("", {"Q2CD"})},
     0},
    {"title lines and a header, with month and year dates",
     "CLUB\nThe Club's list\nCALL;NR;FROM;TO\nQ1AB;1;1947-00;-\nQ2CD;2;2001-02;2004-02\n"
     "Q3EF;3;2001-00;2003-00\n",
     {member("1", {"Q1AB"}, {19470101, open}), member("2", {"Q2CD"}, {20010201, 20040229}),
      member("3", {"Q3EF"}, {20010101, 20031231})},
     0},
    {"title lines without a header are passed over",
     "CLUB\nThe Operators' Club\nN3JT;1;2009-12-30;-\nQ2CD;2;2010-01-02;-\nQ3EF;3;-;-\n",
     {member("1", {"N3JT"}), member("2", {"Q2CD"}), member("3", {"Q3EF"})},
     2},
    {"no header, the number first, a row too short",
     "2048;3A2LF;Claude\n1;MM0DFV\n7\n3;Q3EF;Bo\n",
     {member("2048", {"3A2LF"}), member("1", {"MM0DFV"}), member("3", {"Q3EF"})},
     1},
    {"a quoted spreadsheet export with tabs",
     "\"Call\"\t\"Name\"\t\"Nr\"\r\n\"Q1AB\"\t\"Smith, J\"\t\"12\"\r\n\"Q2CD\"\t\"\"\t\"13\"\r\n",
     {member("12", {"Q1AB"}), member("13", {"Q2CD"})},
     0},
    {"the same number on two rows is one member with both calls",
     "nr;call\n1;Q1AB\n2;Q2CD\n1;Q1XY\n1;q1ab\n",
     {member("1", {"Q1AB", "Q1XY"}), member("2", {"Q2CD"})},
     0},
    {"rows that all appear twice are each one member",
     "call;name\nQ1AB;A\nQ2CD;B\nQ1AB;A\nQ2CD;B\n",
     {member("", {"Q1AB"}), member("", {"Q2CD"})},
     0},
    {"a member's dates reach from its earliest start to its latest end",
     "nr;call;from;to\n1;Q1AB;2001-01-01;2002-01-01\n1;Q1XY;2005-01-01;2006-01-01\n"
     "2;Q2CD;2001-01-01;\n2;Q2CD;1999-01-01;2000-01-01\n",
     {member("1", {"Q1AB", "Q1XY"}, {20010101, 20060101}), member("2", {"Q2CD"}, {19990101, open})},
     0},
    {"a number marked as a silent key is the same number",
     "nr;call\n5/SK;Q1AB\n5;Q1XY\n",
     {member("5", {"Q1AB", "Q1XY"})},
     0},
    {"rows without a number are known by their call",
     "nr;call\n;Q1AB\n1;Q1AB\n;q1ab/ex\n",
     {member("", {"Q1AB"}), member("1", {"Q1AB"})},
     0},
};

class Rosters : public ::testing::TestWithParam<RosterCase> {};

// Small blocks, so that rows are cut across reads.
TEST_P(Rosters, GiveTheirMembers) {
    const ReadList read = readList(GetParam().list);
    EXPECT_TRUE(read.layout.roster());
    EXPECT_EQ(read.members, GetParam().expected);
    EXPECT_EQ(read.passedOver, GetParam().passedOver);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rosters, ::testing::ValuesIn(rosterCases),
                         [](const auto& info) { return caseName(info.param.description); });

TEST(PlainLists, AreReadLineByLineWithTheirBlanksTakenOffAndNothingElse) {
    const ReadList read = readList("\xEF\xBB\xBF  q1ab\t\r\n\r\n# not a comment\r\nQ2CD,\r\n");
    EXPECT_FALSE(read.layout.roster());
    EXPECT_EQ(read.members,
              (std::vector<Member>{member("", {"q1ab"}), member("", {""}),
                                   member("", {"# not a comment"}), member("", {"Q2CD,"})}));
}

TEST(PlainLists, ARosterReadAsCallsIsOneCallALine) {
    const ReadList read = readList("nr;call\n1;Q1AB\n", true);
    EXPECT_FALSE(read.layout.roster());
    EXPECT_EQ(read.members, (std::vector<Member>{member("", {"nr;call"}), member("", {"1;Q1AB"})}));
}

TEST(PlainLists, ALineOverTheLimitFailsWhenItIsReached) {
    TempDir dir;
    LineFile file(64, FileRole::list);
    file.openForReading(dir.write("list.txt", "Q1AB\n" + std::string(40000, 'x') + "\n"));
    MemberList list(file, false);
    EXPECT_EQ(list.next().calls, std::vector<std::string>{"Q1AB"});
    EXPECT_THROW(list.next(), LineFileError);
}

TEST(Rosters, WithoutACallColumnFailWithTheirCause) {
    try {
        readList("nr;name\n1;Smith\n2;Jones\n");
        FAIL() << "no failure";
    } catch (const LineFileError& failure) {
        EXPECT_EQ(failure.cause().problem, FileProblem::noCallColumn);
        EXPECT_EQ(failure.cause().role, FileRole::list);
    }
}

struct DayCase {
    const char* text;
    Day start;
    Day end;
};

TEST(RosterDays, AreReadInEveryFormAsStartsAndAsEnds) {
    const DayCase cases[] = {
        {"2021-01-31", 20210131, 20210131},
        {"20210131", 20210131, 20210131},
        {"2021-02", 20210201, 20210228},
        {"2024-02", 20240201, 20240229},
        {"1947-00", 19470101, 19471231},
        {"11 Jan 2006", 20060111, 20060111},
        {"2 feb 2007", 20070202, 20070202},
        {" 2021-01-31 ", 20210131, 20210131},
        {"-", noDay, noDay},
        {"", noDay, noDay},
        {"2021-13", noDay, noDay},
        {"2021-02-30", noDay, noDay},
        {"31 Foo 2006", noDay, noDay},
        {"2021/01/31", noDay, noDay},
    };
    for (const DayCase& c : cases) {
        EXPECT_EQ(rosterDay(c.text, false), c.start) << c.text;
        EXPECT_EQ(rosterDay(c.text, true), c.end) << c.text;
    }
}

TEST(MemberDates, HoldTheDaysBetweenTheirEndsAndEveryDayWhenOpen) {
    const MemberDates dates{20010101, 20011231};
    EXPECT_TRUE(dates.holds(20010101));
    EXPECT_TRUE(dates.holds(20011231));
    EXPECT_FALSE(dates.holds(20001231));
    EXPECT_FALSE(dates.holds(20020101));
    EXPECT_TRUE(dates.holds(noDay));
    EXPECT_TRUE((MemberDates{noDay, 20011231}).holds(19000101));
    EXPECT_TRUE((MemberDates{20010101, noDay}).holds(29991231));
}

} // namespace
