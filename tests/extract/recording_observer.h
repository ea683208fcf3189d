#pragma once

#include "extract/extraction_job.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using Trace = std::vector<std::string>;

inline std::string bracketed(std::string_view text) {
    return "[" + std::string(text) + "]";
}

// Writes down every report, with its arguments, in the order they come.
class RecordingObserver : public RunObserver {
  public:
    Trace trace;

    void runStarted(std::string_view logName, std::string_view outName) override {
        trace.push_back(started(logName, outName));
    }
    void memberTaken(std::string_view member, const RunCount& soFar) override {
        trace.push_back(taken(member, soFar.linesWritten));
    }
    void memberCounted(std::uint64_t listLinesRead, float expectedLines) override {
        trace.push_back(counted(listLinesRead, expectedLines));
    }
    void runFinished(const RunCount& count) override {
        trace.push_back("finished " + std::to_string(count.listLinesRead) + " " +
                        std::to_string(count.linesWritten));
    }

    static std::string started(std::string_view logName, std::string_view outName) {
        return "started " + bracketed(logName) + " " + bracketed(outName);
    }
    static std::string taken(std::string_view member, std::uint64_t linesWritten) {
        return "taken " + bracketed(member) + " " + std::to_string(linesWritten);
    }
    static std::string counted(std::uint64_t listLinesRead, float expectedLines) {
        char estimate[32];
        std::snprintf(estimate, sizeof estimate, "%.9g", static_cast<double>(expectedLines));
        return "counted " + std::to_string(listLinesRead) + " " + estimate;
    }
};
