#pragma once

#include "extract/extraction_job.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using Trace = std::vector<std::string>;

inline std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

inline std::string bracketed(std::string_view text) {
    return "[" + std::string(text) + "]";
}

// Writes down every report, with its arguments, in the order they come.
class RecordingObserver : public RunObserver {
  public:
    Trace trace;

    void drawRunScreen(std::string_view logName, std::string_view outName) override {
        trace.push_back("draw " + bracketed(logName) + " " + bracketed(outName));
    }
    void showMemberStatus(std::string_view member, float foundCount, std::string_view uniqueLabel,
                          std::string_view logName) override {
        trace.push_back(status(member, foundCount, uniqueLabel, logName));
    }
    void updateBar(float processedCount, float sizeEstimate) override {
        trace.push_back(bar(processedCount, sizeEstimate));
    }
    void showFinalCount(float listLinesRead, float foundCount) override {
        trace.push_back("final " + number(listLinesRead) + " " + number(foundCount));
    }

    static std::string status(std::string_view member, float found, std::string_view label,
                              std::string_view logName) {
        return "status " + bracketed(member) + " " + number(found) + " " + bracketed(label) + " " +
               bracketed(logName);
    }
    static std::string bar(float processed, float estimate) {
        return "bar " + number(processed) + " " + number(estimate);
    }
};
