#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "screens.h"
#include "tmux_session.h"

namespace {

const std::string modePrompt = "Select mode [Case sensitive, ENTER if no filter desired]:";

// The text with every run of blanks made one, and none at its ends.
std::string collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' || (!out.empty() && out.back() != ' ')) {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct Answers {
    std::string key;    // the menu key
    std::string option; // the same job on the command line
    std::string log;
    std::string mode;
    std::vector<std::string> more; // further options, for the full screen too
    std::string list = "members.txt";
};

// The sample members as a club's roster: a header, numbers, a call in small letters, and one
// person with two calls on two rows.
constexpr std::string_view roster = "nr;call;name\r\n"
                                    "1;Q5JG;Ann\r\n"
                                    "2;q3wdm;Bob\r\n"
                                    "3;QB5AL;Cy\r\n"
                                    "4;Q6CRB;Di\r\n"
                                    "3;Q3FU;Cy\r\n";

// The roster with membership dates: a member who joined during the log, one who left during
// it, one from a month on, and members without dates.
constexpr std::string_view datedRoster = "nr;call;from;to\r\n"
                                         "1;Q5JG;2024-01-10;-\r\n"
                                         "2;Q3WDM;;2024-01-12\r\n"
                                         "3;QB5AL;2024-01;\r\n"
                                         "4;Q6CRB;;\r\n"
                                         "5;Q3FU;-;-\r\n";

// The sample files and the roster, in a folder.
void copyInputs(const std::filesystem::path& folder) {
    for (const char* name : {"log.txt", "log.adi", "log.cbr", "members.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / name, folder / name);
    }
    std::ofstream(folder / "roster.txt", std::ios::binary) << roster;
    std::ofstream(folder / "dated.txt", std::ios::binary) << datedRoster;
    // A plain list in small letters: nothing found in a text log, and the hint that says why.
    std::ofstream(folder / "lower.txt", std::ios::binary) << "q5jg\r\nq3wdm\r\n";
}

std::ostream& operator<<(std::ostream& out, const Answers& job) {
    out << job.key << " " << job.log << " " << job.list << " mode \"" << job.mode << "\"";
    for (const std::string& option : job.more) {
        out << " " << option;
    }
    return out;
}

// The output and the final screen's lines of the job typed into the dialog in tmux.
struct DialogRun {
    std::string output;
    // The roster's line, then the rows of text from the processed count down.
    std::vector<std::string> finalLines;
};

DialogRun runDialog(const Answers& job) {
    TmuxSession session;
    copyInputs(session.workDir());
    TmuxSession::Launch launch;
    launch.arguments = job.more;
    session.start(launch);
    EXPECT_TRUE(session.waitForRow(13, screens::startScreen()[12])) << "no start screen";
    session.press(job.key);
    const std::vector<std::pair<int, std::string>> questions = {
        {16, "Input log filename:"},
        {17, "Input Membership list filename:"},
        {18, "Output filename:"},
        {20, modePrompt}};
    const std::vector<std::string> answers = {job.log, job.list, "dialog.out", job.mode};
    for (std::size_t i = 0; i < questions.size(); ++i) {
        EXPECT_TRUE(session.waitForRow(questions[i].first, questions[i].second));
        if (!answers[i].empty()) {
            session.type(answers[i]);
        }
        session.press("Enter");
    }
    EXPECT_TRUE(session.waitForEnd());
    EXPECT_EQ(session.exitStatus(), 0);
    DialogRun run{readFile(session.workDir() / "dialog.out"), {}};
    const std::vector<std::string> rows = session.rowsWithHistory();
    const auto rowWith = [&](const std::string& text) {
        return std::find_if(rows.begin(), rows.end(), [&](const std::string& r) {
            return r.find(text) != std::string::npos;
        });
    };
    // How a roster was read, above the caption: one line, on one row or two.
    auto row = rowWith("List: ");
    if (row != rows.end()) {
        std::string line = collapsed(*row);
        for (++row; row != rows.end() && row->find("Extracting from ") == std::string::npos;
             ++row) {
            line += row->empty() ? "" : " " + collapsed(*row);
        }
        run.finalLines.push_back(line);
    }
    row = rowWith("Number of processed membership records");
    // Every row of text below it, to tmux's note on the ended program.
    for (; row != rows.end() && !row->starts_with("Pane is dead"); ++row) {
        if (!row->empty()) {
            run.finalLines.push_back(collapsed(*row));
        }
    }
    return run;
}

class SameJob : public ::testing::TestWithParam<Answers> {};

// The dialog's output and final lines, against the command line's for the same answers.
TEST_P(SameJob, GivesTheDialogsOutputAndFinalLines) {
    const Answers& job = GetParam();
    const DialogRun dialog = runDialog(job);
    ASSERT_FALSE(dialog.finalLines.empty()) << "no final screen";

    TempDir folder;
    copyInputs(folder.path(""));
    std::vector<std::string> command = {CALLSIEVE_BINARY, "--log",    job.log,  "--list",
                                        job.list,         "--output", "cli.out"};
    if (!job.option.empty()) {
        command.push_back(job.option);
    }
    if (!job.mode.empty()) {
        command.insert(command.end(), {"--mode", job.mode});
    }
    command.insert(command.end(), job.more.begin(), job.more.end());
    const ChildResult cli = runChild(command, folder.path(""));
    EXPECT_EQ(cli.status, 0);
    EXPECT_EQ(cli.err, "");
    EXPECT_EQ(folder.read("cli.out"), dialog.output);
    EXPECT_EQ(linesOf(cli.out), dialog.finalLines);
}

INSTANTIATE_TEST_SUITE_P(
    EveryJob, SameJob,
    ::testing::Values(
        Answers{"F2", "", "log.txt", "", {}}, Answers{"F2", "--all", "log.txt", "FT8", {}},
        Answers{"F1", "--first", "log.txt", "", {}}, Answers{"F1", "--first", "log.txt", "CW", {}},
        Answers{"F2", "--all", "log.adi", "", {}}, Answers{"F1", "--first", "log.adi", "cw", {}},
        Answers{"F2", "", "log.cbr", "PH", {}}, Answers{"F1", "--first", "log.cbr", "", {}},
        Answers{"F2", "", "log.adi", "", {"--lines"}},
        Answers{"F1", "--first", "log.cbr", "CW", {"--lines"}},
        Answers{"F2", "", "log.adi", "", {}, "roster.txt"},
        Answers{"F1", "--first", "log.txt", "", {}, "roster.txt"},
        Answers{"F2", "--all", "log.cbr", "CW", {}, "roster.txt"},
        Answers{"F2", "", "log.adi", "", {"--list-as-calls"}, "roster.txt"},
        Answers{"F1", "--first", "log.txt", "", {"--list-as-calls"}},
        Answers{"F3", "--per-band", "log.adi", "", {}},
        Answers{"F3", "--per-band", "log.cbr", "CW", {}, "roster.txt"},
        Answers{"F4", "--per-band-mode", "log.adi", "", {}},
        Answers{"F4", "--per-band-mode", "log.cbr", "", {}},
        Answers{"F5", "--summary", "log.adi", "", {}},
        Answers{"F5", "--summary", "log.cbr", "PH", {}},
        Answers{"F5", "--summary", "log.txt", "", {}},
        Answers{"F2", "", "log.adi", "", {}, "dated.txt"},
        Answers{"F2", "", "log.adi", "", {"--any-date"}, "dated.txt"},
        Answers{"F1", "--first", "log.cbr", "", {}, "dated.txt"},
        Answers{"F3", "--per-band", "log.adi", "", {}, "dated.txt"},
        Answers{"F5", "--summary", "log.adi", "", {}, "dated.txt"},
        Answers{"F5", "--summary", "log.txt", "", {}, "dated.txt"},
        Answers{"F2", "", "log.txt", "", {}, "lower.txt"}),
    [](const auto& info) { return "Job" + std::to_string(info.index); });

// A folder with the sample files and an output that was there before the run.
class Failure : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"log.txt", "members.txt"}) {
            std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / name,
                                       folder.path(name));
        }
        folder.write("old.out", "kept\r\n");
    }

    ChildResult run(const std::string& log, const std::string& out,
                    const std::string& job = "--all") const {
        return runChild({CALLSIEVE_BINARY, log, "--list", "members.txt", "--output", out, job},
                        folder.path(""));
    }

    TempDir folder;
};

TEST_F(Failure, AMissingLogIsToldBeforeTheOutputIsEmptied) {
    const ChildResult result = run("nolog.txt", "old.out");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "callsieve: Cannot open the log file nolog.txt: there is no such file.\n");
    EXPECT_EQ(folder.read("old.out"), "kept\r\n");
}

TEST_F(Failure, AJobPerBandOnAPlainLogIsRefusedBeforeTheOutputIsEmptied) {
    const ChildResult result = run("log.txt", "old.out", "--per-band-mode");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "callsieve: The log file log.txt is read as plain text: a record on each "
                          "band needs an ADIF or Cabrillo log.\n");
    EXPECT_EQ(folder.read("old.out"), "kept\r\n");
}

TEST_F(Failure, AnOutputThatIsTheLogIsRefused) {
    const std::string log = folder.read("log.txt");
    const ChildResult result = run("log.txt", "./log.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "callsieve: The output file ./log.txt is the log itself; choose another name.\n");
    EXPECT_EQ(folder.read("log.txt"), log);
}

TEST_F(Failure, AUsageErrorRunsNothing) {
    const ChildResult result =
        runChild({CALLSIEVE_BINARY, "log.txt", "--list", "members.txt"}, folder.path(""));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("callsieve: --list needs --output\nUsage: ")) << result.err;
}

// The script in examples/ that checks a folder of ADIF logs: a line for each log, and the
// status of a failure.
TEST(CheckLogsScript, PrintsALinePerLogAndFailsWhenOneCannotBeChecked) {
    TempDir folder;
    std::filesystem::create_directory(folder.path("logs"));
    for (const char* name : {"logs/a.adi", "logs/b c.adi"}) {
        std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / "log.adi",
                                   folder.path(name));
    }
    std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / "log.txt",
                               folder.path("logs/notes.txt"));
    std::filesystem::create_symlink("nowhere.adi", folder.path("logs/gone.adi"));
    const std::string script = std::string(CALLSIEVE_EXAMPLES) + "/check_logs.sh";
    const ChildResult run =
        runChild({"sh", "-c",
                  "CALLSIEVE=" + std::string(CALLSIEVE_BINARY) + " sh " + script + " logs " +
                      CALLSIEVE_EXAMPLES + "/members.txt --first --mode cw"},
                 folder.path(""));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "a.adi: 17 records, 23 members looked for\n"
                       "b c.adi: 17 records, 23 members looked for\n"
                       "gone.adi: not checked: Cannot open the log file logs/gone.adi: there is no "
                       "such file.\n");
    EXPECT_EQ(folder.read("logs/found/b c.adi"),
              readFile(std::filesystem::path(CALLSIEVE_EXPECTED) / "adif-unique-cw.out"));
}

// The table of members worked has no Found line: the script's line gives the members worked.
TEST(CheckLogsScript, SaysTheMembersWorkedForTheTable) {
    TempDir folder;
    std::filesystem::create_directory(folder.path("logs"));
    std::filesystem::copy_file(std::filesystem::path(CALLSIEVE_EXAMPLES) / "log.adi",
                               folder.path("logs/a.adi"));
    const std::string script = std::string(CALLSIEVE_EXAMPLES) + "/check_logs.sh";
    const ChildResult run =
        runChild({"sh", "-c",
                  "CALLSIEVE=" + std::string(CALLSIEVE_BINARY) + " sh " + script + " logs " +
                      CALLSIEVE_EXAMPLES + "/members.txt --summary --mode ft8"},
                 folder.path(""));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "a.adi: 16 of 23 members worked\n");
}

} // namespace
