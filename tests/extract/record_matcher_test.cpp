// The member match and the mode filter of logs read as records, for many members at once.
#include "extract/record_matcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct MatchCase {
    const char* name;
    std::vector<std::string_view> calls;
    std::vector<std::string_view> modes;
    const char* modeFilter;
    std::vector<std::size_t> accepting; // members of the list below, in the order reported
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.name;
}

// Members 0 to 5; member 6 is empty and accepts nothing.
const std::vector<std::string_view> list = {"Q1AB", "q2cd", "EA8/Q3EF", "Q1AB", "Q1ABC", "P", ""};

const MatchCase cases[] = {
    {"WholeCall", {"Q1AB"}, {}, "", {0, 3}},
    {"AnyCase", {"q1Ab"}, {}, "", {0, 3}},
    {"MemberWrittenInLowerCase", {"Q2CD"}, {}, "", {1}},
    {"PortableSuffix", {"Q1AB/P"}, {}, "", {0, 3, 5}},
    {"PrefixAndSuffix", {"EA8/Q1AB/P"}, {}, "", {0, 3, 5}},
    {"MemberWithSlashIsWholeOnly", {"EA8/Q3EF"}, {}, "", {2}},
    {"PartOfAMemberWithSlash", {"Q3EF"}, {}, "", {}},
    {"LongerCall", {"WQ1AB"}, {}, "", {}},
    {"ExtendedCall", {"Q1ABC/M"}, {}, "", {4}},
    {"EachMemberOnceForRepeatedParts", {"Q1AB/Q1AB"}, {}, "", {0, 3}},
    {"EmptyPartsNameNoOne", {"/Q2CD//"}, {}, "", {1}},
    {"NoCall", {}, {"CW"}, "", {}},
    {"SeveralCallsEachMemberOnce", {"599", "Q2CD", "Q2CD/P"}, {}, "", {1, 5}},
    {"ModeEqual", {"Q2CD"}, {"CW"}, "CW", {1}},
    {"ModeAnyCaseFilterTrimmed", {"Q2CD"}, {"MFSK", "FT4"}, " ft4\t", {1}},
    {"ModeOnlyAsPart", {"Q2CD"}, {"CWT"}, "CW", {}},
    {"ModeMissing", {"Q2CD"}, {}, "CW", {}},
    {"BlankFilterPassesEvery", {"Q2CD"}, {"SSB"}, "  ", {1}},
};

class RecordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RecordMatch, AcceptsTheMembersThatTheRecordNames) {
    const MatchCase& c = GetParam();
    RecordMatcher matcher(list, c.modeFilter);
    const LogRecord record{c.calls, c.modes};
    std::vector<std::size_t> accepting;
    matcher.match(record, [&](std::size_t member) { accepting.push_back(member); });
    EXPECT_EQ(accepting, c.accepting);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordMatch, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordMatcher, ARetiredMemberTakesNoFurtherRecords) {
    RecordMatcher matcher(list, "");
    const std::vector<std::string_view> calls = {"Q1AB"};
    std::vector<std::size_t> accepting;
    const AcceptedRecord collect = [&](std::size_t member) { accepting.push_back(member); };
    matcher.retire(0);
    matcher.match({calls, {}}, collect);
    matcher.retire(3);
    matcher.match({calls, {}}, collect);
    EXPECT_EQ(accepting, std::vector<std::size_t>{3});
}

// Members that fill a hash table of a power of two exactly, and calls that share their first two
// bytes with them but are no member: a table with no empty place left would search for them
// for ever. The matching runs on a thread of its own, so that such a search fails the test
// rather than hang it.
TEST(RecordMatcher, CallsThatAreNoMemberAreAnsweredWhateverTheNumberOfMembers) {
    for (const std::size_t count : {16, 32, 64}) {
        SCOPED_TRACE(std::to_string(count) + " members");
        auto texts = std::make_shared<std::vector<std::string>>();
        for (std::size_t i = 0; i < count; ++i) {
            texts->push_back("Q1A" + std::to_string(100 + i));
        }
        auto result = std::make_shared<std::promise<std::vector<std::size_t>>>();
        std::future<std::vector<std::size_t>> accepted = result->get_future();
        std::thread([texts, result] {
            const std::vector<std::string_view> members(texts->begin(), texts->end());
            RecordMatcher matcher(members, "");
            const std::vector<std::string_view> calls = {"Q1A999", "Q1A", "Q1A100/Q1AB", "Q1A10",
                                                         members.back()};
            std::vector<std::size_t> accepting;
            matcher.match({calls, {}}, [&](std::size_t member) { accepting.push_back(member); });
            result->set_value(accepting);
        }).detach();
        ASSERT_EQ(accepted.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "the look-up of a call that is no member never ended";
        EXPECT_EQ(accepted.get(), (std::vector<std::size_t>{0, count - 1}));
    }
}

} // namespace
