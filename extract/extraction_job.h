#pragma once

#include <string>
#include <string_view>

// One job, as the dialog fills it. Texts are byte strings, exactly as typed.
struct ExtractionJob {
    std::string logName;
    std::string listName;
    std::string outName;
    std::string modeFilter;  // empty: no mode filter
    bool uniqueOnly = false; // true: only the first accepted line per member
    std::string uniqueLabel; // "unique " in unique mode, else empty
};

// The run's counters. Single precision on purpose: the screen's number format and the
// progress arithmetic work on these values.
struct RunCounters {
    float processedCount = 1; // raised once per list line read
    float foundCount = 0;     // raised once per line written
};

// What a run reports while it works; the run itself draws nothing.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // Once, after the list and the output are open and before the log is first opened.
    virtual void drawRunScreen(std::string_view logName, std::string_view outName) = 0;
    // Per member, right after its list line was read and trimmed; foundCount is the count
    // before this member's scan.
    virtual void showMemberStatus(std::string_view member, float foundCount,
                                  std::string_view uniqueLabel, std::string_view logName) = 0;
    // Per member, right after processedCount was raised for it.
    virtual void updateBar(float processedCount, float sizeEstimate) = 0;
    // Once, after the three files are closed: the number of list lines read and the final
    // number of lines written.
    virtual void showFinalCount(float listLinesRead, float foundCount) = 0;
};
