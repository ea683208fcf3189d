#include "extract/member_automaton.h"

#include <algorithm>
#include <bit>
#include <numeric>

MemberAutomaton::MemberAutomaton(std::size_t stateBound, std::size_t textBytes,
                                 std::size_t tableBound)
    : stateBound_(stateBound), tableBound_(tableBound), parents_{start}, bytesIn_{0}, depths_{0} {
    // No more edges than states: a table at most half full.
    const std::size_t places =
        std::bit_ceil(std::max<std::size_t>(16, 2 * std::min(stateBound, textBytes)));
    edges_.resize(places);
    edgeMask_ = places - 1;
    edgeShift_ = 32 - static_cast<unsigned>(std::countr_zero(places));
    ending_.assign(1, none);
}

std::uint32_t MemberAutomaton::add(std::string_view text) {
    State state = start;
    std::size_t matched = 0;
    for (; matched < text.size(); ++matched) {
        const State child = childOf(state, static_cast<unsigned char>(text[matched]));
        if (child == start) {
            break;
        }
        state = child;
    }
    if (parents_.size() + text.size() - matched > stateBound_) {
        return none;
    }
    for (; matched < text.size(); ++matched) {
        const auto child = static_cast<State>(parents_.size());
        const auto byte = static_cast<unsigned char>(text[matched]);
        parents_.push_back(state);
        bytesIn_.push_back(byte);
        depths_.push_back(depths_[state] + 1);
        ending_.push_back(none);
        addEdge(state, byte, child);
        state = child;
    }
    if (ending_[state] == none) {
        ending_[state] = static_cast<std::uint32_t>(shorter_.size());
        shorter_.push_back(none);
    }
    return ending_[state];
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

// A counting sort of the states by their depth.
std::vector<MemberAutomaton::State> MemberAutomaton::statesByDepth() const {
    std::vector<std::uint32_t> firstOfDepth(
        *std::max_element(depths_.begin(), depths_.end()) + std::size_t{2}, 0);
    for (const std::uint32_t depth : depths_) {
        ++firstOfDepth[depth + 1];
    }
    std::partial_sum(firstOfDepth.begin(), firstOfDepth.end(), firstOfDepth.begin());
    std::vector<State> byDepth(depths_.size());
    for (State state = 0; state < depths_.size(); ++state) {
        byDepth[firstOfDepth[depths_[state]]++] = state;
    }
    return byDepth;
}

// States in order of depth: a state's failure is the state of its parent's failure stepped
// by its own byte, and both are shallower. The texts that end at a state are its own, if any,
// and then those that end at its failure.
void MemberAutomaton::finish() {
    const std::vector<State> byDepth = statesByDepth();
    fail_.assign(parents_.size(), start);
    for (const State state : byDepth) {
        if (depths_[state] < 2) {
            continue; // the start and its children fail to the start
        }
        fail_[state] = step(fail_[parents_[state]], bytesIn_[state]);
        const std::uint32_t inherited = ending_[fail_[state]];
        if (ending_[state] == none) {
            ending_[state] = inherited;
        } else {
            shorter_[ending_[state]] = inherited;
        }
    }
    tabulateSteps(byDepth);
    std::vector<State>().swap(parents_);
    std::vector<unsigned char>().swap(bytesIn_);
    std::vector<std::uint32_t>().swap(depths_);
}

// A state's row is its failure's row with its own children put in: rows are made in order
// of depth, so the failure's is there already. The children come from one pass over the
// edges, sorted by their state.
void MemberAutomaton::tabulateSteps(const std::vector<State>& byDepth) {
    bool held[256] = {};
    for (std::size_t state = 1; state < bytesIn_.size(); ++state) {
        held[bytesIn_[state]] = true;
    }
    std::size_t classes = 1;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (held[byte]) {
            classOf_[byte] = static_cast<std::uint8_t>(classes++);
        }
    }
    const std::size_t states = fail_.size();
    if (classes > 255 || states * classes > tableBound_) {
        std::fill(std::begin(classOf_), std::end(classOf_), 0);
        return;
    }
    std::vector<std::uint32_t> firstChild(states + 1, 0);
    for (const Edge& edge : edges_) {
        firstChild[(edge.key >> 8) + 1] += edge.child != 0 ? 1 : 0;
    }
    std::partial_sum(firstChild.begin(), firstChild.end(), firstChild.begin());
    std::vector<Edge> children(firstChild[states]);
    std::vector<std::uint32_t> place(firstChild.begin(), firstChild.end() - 1);
    for (const Edge& edge : edges_) {
        if (edge.child != 0) {
            children[place[edge.key >> 8]++] = edge;
        }
    }
    std::vector<State> steps(states * classes, start);
    for (unsigned byte = 0; byte < 256; ++byte) {
        steps[classOf_[byte]] = fromStart_[byte];
    }
    for (const State state : byDepth) {
        if (state == start) {
            continue;
        }
        State* const row = steps.data() + state * classes;
        std::copy_n(steps.data() + fail_[state] * classes, classes, row);
        for (std::uint32_t at = firstChild[state]; at < firstChild[state + 1]; ++at) {
            row[classOf_[children[at].key & 0xFF]] = children[at].child;
        }
    }
    steps_ = std::move(steps);
    classes_ = classes;
    std::vector<Edge>().swap(edges_);
    std::vector<State>().swap(fail_);
}
