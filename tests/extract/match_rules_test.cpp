#include "tests/support/per_member_run.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
    const char* line;
    const char* member;
    const char* modeFilter;
    bool accepted;
};

TEST(MatchRules, DecidesOnTheFirstOccurrenceItsFollowerTheViaMarkerAndTheMode) {
    const RuleCase cases[] = {
        // what follows the callsign
        {"Q1AB 599", "Q1AB", "", true},
        {"Q1ABC 599", "Q1AB", "", false},
        {"Q1AB/P 599", "Q1AB", "", true},
        {"Q1ABc", "Q1AB", "", true},
        {"Q1AB9", "Q1AB", "", true},
        {"Q1AB\t599", "Q1AB", "", true},
        {"Q1AB\xC4", "Q1AB", "", true},
        {"Q1AB@", "Q1AB", "", true},
        {"Q1ABA", "Q1AB", "", false},
        {"Q1AB[", "Q1AB", "", true},
        {"Q1ABZ", "Q1AB", "", false},
        {"599 Q1AB", "Q1AB", "", true},
        // what comes before it
        {"abcQ1AB 599", "Q1AB", "", true},
        {"XQ1AB", "Q1AB", "", true},
        {"via Q1AB", "Q1AB", "", false},
        {"QSL VIA Q1AB", "Q1AB", "", false},
        {"QSL Via Q1AB", "Q1AB", "", true},
        {"QSL via  Q1AB", "Q1AB", "", true},
        {"QSL via\tQ1AB", "Q1AB", "", true},
        {"ia Q1AB", "Q1AB", "", true},
        {"Q2CD via Q1AB and Q1AB", "Q1AB", "", false},
        // only the first occurrence counts
        {"Q1ABC Q1AB", "Q1AB", "", false},
        {"Q1AB Q1ABC", "Q1AB", "", true},
        // byte-exact and case-sensitive
        {"q1ab 599", "Q1AB", "", false},
        {"", "Q1AB", "", false},
        {"Q1A", "Q1AB", "", false},
        // the mode filter, anywhere in the line
        {"CW Q1AB 599", "Q1AB", "CW", true},
        {"Q1AB 599 CW", "Q1AB", "CW", true},
        {"Q1AB 599 CWT", "Q1AB", "CW", true},
        {"Q1AB 599 cw", "Q1AB", "CW", false},
        {"Q1AB 599 SSB", "Q1AB", "CW", false},
        {"Q1CW 599", "Q1CW", "CW", true},
        {"Q1AB 599 C W", "Q1AB", "C W", true},
        {"Q1ABC CW", "Q1AB", "CW", false},
        // the empty member accepts nothing
        {"Q1AB 599", "", "", false},
        {"q1ab", "", "", false},
        {"", "", "", false},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(PerMember::acceptsRecord(c.line, c.member, c.modeFilter), c.accepted)
            << "line \"" << c.line << "\", member \"" << c.member << "\", mode \"" << c.modeFilter
            << "\"";
    }
}

} // namespace
