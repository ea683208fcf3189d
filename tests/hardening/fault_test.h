#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tmux_session.h"

// The program in tmux, taken through its dialog to a job, for the fault tests.
class FaultTest : public ::testing::Test {
  protected:
    // Starts the program and waits for its menu.
    void startProgram(const TmuxSession::Launch& launch = {});
    // Waits for a prompt, then types the answer and Enter.
    void answer(const std::string& prompt, const std::string& text);
    // F1 (unique) or F2 (all records), then the four answers.
    void runDialog(const std::string& key, const std::string& log, const std::string& list,
                   const std::string& out, const std::string& mode = "");

    // The program ended on the error screen headed by heading and gave the terminal back.
    void expectErrorScreenEnd(const std::string& heading);
    // The program ended by a break (status 130), without the error screen, and gave the
    // terminal back.
    void expectBreakEnd();

    // Waits until the file holds at least the given number of bytes.
    bool waitForBytes(const std::string& name, std::uintmax_t bytes,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    TmuxSession session;
};

// Every file under dir (folders as "<folder>", FIFOs and other special files as "<special>"),
// by path relative to dir, with its contents.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir);

// The output is the start of the expected output and ends at a line end: whole lines only,
// every one as the complete run would have written it.
::testing::AssertionResult wholeLinesOf(const std::string& output, const std::string& expected);

// A job that runs long enough to be interrupted, writing its output all along: a log of some
// megabytes and a list of 210,000 entries, one in 35 with records, written to the work folder
// as log.txt and members.txt.
struct LongJob {
    explicit LongJob(const std::filesystem::path& dir);
    std::string expected; // the output of the complete run in all-records mode
};
