#pragma once

#include <cstdint>

// When the changes of a print item are written to the terminal. A run prints a few items per
// member, possibly for many thousands of members: written every time, they would flood the
// terminal; written at most every interval, the last items before a long pause (a slow log scan)
// would stay unseen for its whole length. So output is written at most every interval, except
// during a short window after a pause (or a key wait), which lets a whole burst of items through.
class OutputPacing {
  public:
    static constexpr std::int64_t interval = 30; // milliseconds
    static constexpr std::int64_t burstWindow = 5;

    // An item was printed at now (milliseconds): whether to write the changes at once.
    bool printNow(std::int64_t now);
    // The changes were written at now.
    void written(std::int64_t now) { lastWrite_ = now; }
    // The program has waited for a key: the items it prints next make a burst.
    void waited() { lastPrint_ = longAgo; }

  private:
    static constexpr std::int64_t longAgo = INT64_MIN / 2;
    std::int64_t lastPrint_ = longAgo;
    std::int64_t burstStart_ = longAgo;
    std::int64_t lastWrite_ = longAgo;
};
