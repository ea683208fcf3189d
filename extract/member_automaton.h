#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A string-matching automaton (a trie of the texts with failure links) that reads bytes one by
// one and tells, after each, which texts end there. Its state after a byte is the longest
// suffix of the bytes read that begins some text; the work per byte is constant on average,
// whatever the texts share. When its states times the distinct bytes of the texts fit a bound,
// every step is looked up in one table, failures followed in advance.
class MemberAutomaton {
  public:
    using State = std::uint32_t;
    static constexpr State start = 0;
    static constexpr std::uint32_t none = ~std::uint32_t{0};

    // stateBound: the most states the texts may take; textBytes: the bytes of all the texts
    // that may be added, which sizes the tables; tableBound: the most entries of the table of
    // steps.
    MemberAutomaton(std::size_t stateBound, std::size_t textBytes, std::size_t tableBound);

    // Adds a non-empty text, unless its new states would pass the bound (none). Returns its
    // number: texts are numbered from 0 as they come, and an equal text gets the same number.
    std::uint32_t add(std::string_view text);
    // Links the failures, once every text has been added; steps are only taken after this.
    void finish();

    // The state after reading `byte` in `state`.
    State step(State state, unsigned char byte) const {
        if (!steps_.empty()) {
            return steps_[state * classes_ + classOf_[byte]];
        }
        for (;;) {
            const State child = childOf(state, byte);
            if (child != start || state == start) {
                return child;
            }
            state = fail_[state];
        }
    }
    // The longest text that ends at this state, or none.
    std::uint32_t longestEnding(State state) const { return ending_[state]; }
    // The next shorter text that ends where `text` ends, or none.
    std::uint32_t shorterEnding(std::uint32_t text) const { return shorter_[text]; }

  private:
    struct Edge {
        std::uint32_t key = 0;   // state << 8 | byte
        std::uint32_t child = 0; // 0: an empty place (no edge leads to the start)
    };

    State childOf(State state, unsigned char byte) const {
        if (state == start) {
            return fromStart_[byte];
        }
        const std::uint32_t key = state << 8 | byte;
        for (std::size_t at = placeOf(key);; at = (at + 1) & edgeMask_) {
            const Edge& edge = edges_[at];
            if (edge.key == key || edge.child == 0) {
                return edge.child;
            }
        }
    }
    std::size_t placeOf(std::uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B1U) >> edgeShift_) & edgeMask_;
    }
    void addEdge(State state, unsigned char byte, State child);
    std::vector<State> statesByDepth() const;
    void tabulateSteps(const std::vector<State>& byDepth);

    std::size_t stateBound_;
    std::size_t tableBound_;
    // The table of steps, when it is made: a row per state, a column per class of bytes (the
    // bytes that no text holds share column 0, which leads to the start).
    std::vector<State> steps_;
    std::uint8_t classOf_[256] = {};
    std::size_t classes_ = 0;
    std::uint32_t fromStart_[256] = {};
    std::vector<Edge> edges_;
    std::size_t edgeMask_ = 0;
    unsigned edgeShift_ = 0;
    std::vector<State> fail_;
    std::vector<std::uint32_t> ending_;  // per state
    std::vector<std::uint32_t> shorter_; // per text
    // While texts are added: each state's parent, the byte that leads to it, and its depth.
    std::vector<State> parents_;
    std::vector<unsigned char> bytesIn_;
    std::vector<std::uint32_t> depths_;
};
