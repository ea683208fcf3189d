// The records that a reader may pass over: none that a member accepts, whatever the case of
// the call, its parts or its place in the record.
#include "extract/member_text_filter.h"
#include "extract/record_matcher.h"
#include "tests/extract/search_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string randomCall(std::mt19937_64& random) {
    constexpr std::string_view bytes = "AaBbQq019/";
    std::string call;
    for (std::size_t length = 1 + random() % 7; call.size() < length;) {
        call += bytes[random() % bytes.size()];
    }
    return call;
}

// Random lists and records of calls drawn from a few bytes, so that calls, their parts and
// their other spellings meet often: every record that the match accepts is a candidate.
TEST(MemberTextFilter, PassesEveryRecordThatAMemberAccepts) {
    std::mt19937_64 random(26);
    for (const SearchKernels::Path path : offeredPaths()) {
        SCOPED_TRACE(nameOf(path));
        const PathChoice choice(path);
        int accepted = 0;
        for (int round = 0; round < 300; ++round) {
            std::vector<std::string> texts;
            for (std::size_t i = 0, members = 1 + random() % 40; i < members; ++i) {
                texts.push_back(random() % 20 == 0 ? "" : randomCall(random));
            }
            const std::vector<std::string_view> members(texts.begin(), texts.end());
            RecordMatcher matcher(members, "");
            const MemberTextFilter filter(members);
            for (int record = 0; record < 20; ++record) {
                std::vector<std::string> calls = {randomCall(random), randomCall(random)};
                std::string bytes = "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599";
                for (const std::string& call : calls) {
                    bytes += " " + call;
                }
                const std::vector<std::string_view> views(calls.begin(), calls.end());
                bool anyAccepts = false;
                matcher.match({views, {}}, [&](std::size_t) { anyAccepts = true; });
                accepted += anyAccepts ? 1 : 0;
                if (anyAccepts) {
                    EXPECT_TRUE(filter.mayHoldMember(bytes)) << bytes;
                }
            }
        }
        EXPECT_GT(accepted, 100) << "too few records accepted to tell";
    }
}

TEST(MemberTextFilter, PassesOverBytesThatHoldNoMembersStart) {
    const struct {
        const char* name;
        std::vector<std::string_view> members;
        std::string_view bytes;
        bool candidate;
    } cases[] = {
        {"OtherCall", {"Q1AB", "Q2CD"}, "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q3EF 599", false},
        {"LowerCasePart", {"Q1AB"}, "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 ea8/q1ab/p 599", true},
        {"OneByteMember", {"P"}, "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB/p 599", true},
        {"EmptyMembersOnly", {"", ""}, "QSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599", false},
        {"NoBytes", {"Q1AB"}, "", false},
    };
    for (const SearchKernels::Path path : offeredPaths()) {
        const PathChoice choice(path);
        for (const auto& c : cases) {
            EXPECT_EQ(MemberTextFilter(c.members).mayHoldMember(c.bytes), c.candidate)
                << c.name << ", " << nameOf(path);
        }
    }
}

// Past some 32,768 spellings of the members' starts the records are left to the match: the
// filter's table would pass nearly every position.
TEST(MemberTextFilter, IsLeftOutForManyMembers) {
    const auto calls = [](std::size_t count, std::string_view prefix) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < count; ++i) {
            texts.push_back(std::string(prefix) + std::to_string(i));
        }
        return texts;
    };
    const struct {
        std::size_t members;
        std::string_view prefix; // its letters spelled in either case
        bool selective;
    } cases[] = {{1000, "QA", true},
                 {8192, "QA", true},
                 {8193, "QA", false},
                 {30000, "9", true},
                 {40000, "9", false}};
    for (const auto& c : cases) {
        const std::vector<std::string> texts = calls(c.members, c.prefix);
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        EXPECT_EQ(MemberTextFilter::selectiveFor(views), c.selective)
            << c.members << " members from " << c.prefix;
    }
}

} // namespace
