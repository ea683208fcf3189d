#include "extract/member_automaton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct AutomatonCase {
    const char* name;
    std::vector<std::string> texts;
    std::string input;
};

void PrintTo(const AutomatonCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::string> nestedTexts() {
    std::vector<std::string> texts;
    for (std::size_t length = 1; length <= 20; ++length) {
        texts.emplace_back(length, 'A');
    }
    texts.push_back("AAB");
    return texts;
}

std::vector<std::string> cyclicTexts() {
    std::vector<std::string> texts;
    for (std::size_t start = 0; start < 5; ++start) {
        std::string text;
        for (std::size_t length = 1; length <= 12; ++length) {
            text += "ABCDE"[(start + length - 1) % 5];
            texts.push_back(text);
        }
    }
    return texts;
}

std::string cycleOf(std::string_view letters, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += letters[i % letters.size()];
    }
    return text;
}

// Calls of a few letters and digits, and a text of them with bytes of every value between.
AutomatonCase randomCalls() {
    std::mt19937 random(3);
    const std::string alphabet = "KW12AB/";
    AutomatonCase c{"RandomCalls", {}, {}};
    for (int i = 0; i < 60; ++i) {
        std::string call;
        for (std::size_t length = 1 + random() % 6; call.size() < length;) {
            call += alphabet[random() % alphabet.size()];
        }
        c.texts.push_back(call);
    }
    for (int i = 0; i < 4000; ++i) {
        c.input += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                     : alphabet[random() % alphabet.size()];
    }
    return c;
}

class MemberAutomatonForms : public ::testing::TestWithParam<AutomatonCase> {};

// The texts that end at each byte, as the automaton reports them.
std::vector<std::set<std::uint32_t>> endings(const AutomatonCase& c, std::size_t tableBound) {
    std::size_t bytes = 0;
    for (const std::string& text : c.texts) {
        bytes += text.size();
    }
    MemberAutomaton automaton(1 << 16, bytes, tableBound);
    for (const std::string& text : c.texts) {
        automaton.add(text);
    }
    automaton.finish();
    std::vector<std::set<std::uint32_t>> found;
    MemberAutomaton::State state = MemberAutomaton::start;
    for (const char byte : c.input) {
        state = automaton.step(state, static_cast<unsigned char>(byte));
        std::set<std::uint32_t>& here = found.emplace_back();
        for (std::uint32_t text = automaton.longestEnding(state); text != MemberAutomaton::none;
             text = automaton.shorterEnding(text)) {
            here.insert(text);
        }
    }
    return found;
}

// With its table of steps and without it, the automaton reports at every byte exactly the
// texts that end there.
TEST_P(MemberAutomatonForms, ReportEveryTextWhereItEnds) {
    const AutomatonCase& c = GetParam();
    std::vector<std::string> distinct;
    std::vector<std::set<std::uint32_t>> expected(c.input.size());
    for (const std::string& text : c.texts) {
        const auto known = std::find(distinct.begin(), distinct.end(), text);
        const auto number = static_cast<std::uint32_t>(known - distinct.begin());
        if (known == distinct.end()) {
            distinct.push_back(text);
        }
        for (std::size_t end = text.size(); end <= c.input.size(); ++end) {
            if (c.input.compare(end - text.size(), text.size(), text) == 0) {
                expected[end - 1].insert(number);
            }
        }
    }
    EXPECT_EQ(endings(c, 1 << 20), expected) << "with the table of steps";
    EXPECT_EQ(endings(c, 0), expected) << "without it";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemberAutomatonForms,
    ::testing::Values(
        AutomatonCase{"Nested", nestedTexts(), std::string(30, 'A') + "B" + std::string(5, 'A')},
        AutomatonCase{"Cyclic", cyclicTexts(), cycleOf("ABCDE", 40) + "x" + cycleOf("CDEAB", 17)},
        AutomatonCase{"Repeated", {"K1AB", "K1AB", "1A", "K1AB"}, "K1K1ABK1A1AB"}, randomCalls()),
    [](const ::testing::TestParamInfo<AutomatonCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
