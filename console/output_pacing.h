#pragma once

#include <cstdint>

// When the changes of a print are written to the terminal. A run prints a few items per
// member, possibly for many thousands of members: written every time, they would flood the
// terminal; written at most every interval, the last items before a long pause (a slow log scan)
// would stay unseen for its whole length. So output is written at most every interval, except
// for a burst: the items that follow a pause (or a key wait) in quick succession, each within
// burstGap of the one before, up to burstItems of them. A burst is told by its items, not by a
// fixed time, so that a busy machine, which prints the items of a member more slowly, still
// shows them all. Changes held back are written once they are due, at the next print or
// at the program's next chance during long work (due).
class OutputPacing {
  public:
    static constexpr std::int64_t interval = 30; // milliseconds
    static constexpr std::int64_t burstGap = 10;
    static constexpr int burstItems = 32;

    // An item was printed at now (milliseconds): whether to write the changes at once.
    bool printNow(std::int64_t now);
    // The changes were written at now.
    void written(std::int64_t now) {
        lastWrite_ = now;
        held_ = false;
    }
    // Whether changes held back are to be written at now.
    bool due(std::int64_t now) const { return held_ && now - lastWrite_ >= interval; }
    // The program has waited for a key: the items it prints next make a burst.
    void waited() { lastPrint_ = longAgo; }

  private:
    static constexpr std::int64_t longAgo = INT64_MIN / 2;
    std::int64_t lastPrint_ = longAgo;
    std::int64_t lastWrite_ = longAgo;
    int burstLeft_ = 0; // items the current burst may still write
    bool held_ = false; // changes of items printed are not written yet
};
