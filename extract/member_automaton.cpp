#include "extract/member_automaton.h"

#include <algorithm>
#include <bit>
#include <numeric>

MemberAutomaton::MemberAutomaton(const std::vector<std::string_view>& texts) {
    std::size_t bytes = 0;
    for (const std::string_view text : texts) {
        bytes += text.size();
    }
    const std::size_t places = std::bit_ceil(std::max<std::size_t>(16, 2 * bytes));
    edges_.resize(places);
    edgeMask_ = places - 1;
    edgeShift_ = 32 - static_cast<unsigned>(std::countr_zero(places));

    // The trie: a state per distinct prefix, with what the failure links need.
    std::vector<State> parents{start};
    std::vector<unsigned char> bytesIn{0};
    std::vector<std::uint32_t> depths{0};
    ending_.assign(1, none);
    for (std::uint32_t number = 0; number < texts.size(); ++number) {
        State state = start;
        for (const char c : texts[number]) {
            const auto byte = static_cast<unsigned char>(c);
            State child = childOf(state, byte);
            if (child == start) {
                child = static_cast<State>(parents.size());
                parents.push_back(state);
                bytesIn.push_back(byte);
                depths.push_back(depths[state] + 1);
                ending_.push_back(none);
                addEdge(state, byte, child);
            }
            state = child;
        }
        ending_[state] = number;
    }
    shorter_.assign(texts.size(), none);
    linkFailures(parents, bytesIn, depths);
}

void MemberAutomaton::addEdge(State state, unsigned char byte, State child) {
    if (state == start) {
        fromStart_[byte] = child;
        return;
    }
    const std::uint32_t key = state << 8 | byte;
    std::size_t at = placeOf(key);
    while (edges_[at].child != 0) {
        at = (at + 1) & edgeMask_;
    }
    edges_[at] = {key, child};
}

// States in order of depth: a state's failure is the state of its parent's failure stepped
// by its own byte, and both are shallower. The texts that end at a state are its own, if any,
// and then those that end at its failure.
void MemberAutomaton::linkFailures(const std::vector<State>& parents,
                                   const std::vector<unsigned char>& bytes,
                                   const std::vector<std::uint32_t>& depths) {
    std::vector<State> byDepth(parents.size());
    std::iota(byDepth.begin(), byDepth.end(), State{0});
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [&](State a, State b) { return depths[a] < depths[b]; });
    fail_.assign(parents.size(), start);
    for (const State state : byDepth) {
        if (depths[state] < 2) {
            continue; // the start and its children fail to the start
        }
        fail_[state] = step(fail_[parents[state]], bytes[state]);
        const std::uint32_t inherited = ending_[fail_[state]];
        if (ending_[state] == none) {
            ending_[state] = inherited;
        } else {
            shorter_[ending_[state]] = inherited;
        }
    }
}
