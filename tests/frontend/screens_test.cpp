#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/key_input.h"
#include "console/pc_keys.h"
#include "console_fixture.h"
#include "frontend/error_screen.h"
#include "frontend/help_screen.h"
#include "frontend/job_dialog.h"
#include "frontend/start_screen.h"
#include "tests/support/screens.h"

namespace {

using screens::indent;

std::vector<std::string> allRows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        rows.push_back(shownRow(row));
    }
    return rows;
}

using Screens = ConsoleTest;

TEST_F(Screens, StartScreen) {
    drawStartScreen();

    const std::vector<std::string> expected = screens::startScreen();
    EXPECT_EQ(allRows(), expected);
    EXPECT_LE(expected[2].size(), 79u);

    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(colourOf(row, 1, static_cast<int>(expected[row - 1].size())), 11);
    }
    EXPECT_EQ(colourOf(6, 10, 13), 14);
    EXPECT_EQ(colourOf(6, 14, 53), 7);
    EXPECT_EQ(colourOf(11, 10, 14), 14);
    EXPECT_EQ(colourOf(11, 15, 21), 7);
    EXPECT_EQ(TextScreen::cursorRow(), 14);
    EXPECT_EQ(TextScreen::cursorColumn(), 1);
    EXPECT_EQ(TextScreen::currentColour(), 7);

    // A second start over a changed screen gives the same screen.
    TextScreen::moveCursor(15, 20);
    Screen::printText("leftover");
    drawStartScreen();
    EXPECT_EQ(allRows(), expected);
}

struct MenuCase {
    const char* name;
    std::vector<ConsoleTesting::Typed> typed;
    MenuChoice choice;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuKeys : public Screens, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeys, ChoiceAndNothingElseChanges) {
    drawStartScreen();
    const std::vector<std::string> before = allRows();
    ConsoleTesting::type(GetParam().typed);
    EXPECT_EQ(waitMenuChoice(), GetParam().choice);
    EXPECT_EQ(allRows(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(
        MenuCase{"F1", {PcKeys::Key::f1}, MenuChoice::unique},
        MenuCase{"At", {"@"}, MenuChoice::unique},
        MenuCase{"F2", {PcKeys::Key::f2}, MenuChoice::allRecords},
        MenuCase{"Hash", {"#"}, MenuChoice::allRecords},
        MenuCase{"F3", {PcKeys::Key::f3}, MenuChoice::perBand},
        MenuCase{"Dollar", {"$"}, MenuChoice::perBand},
        MenuCase{"F4", {PcKeys::Key::f4}, MenuChoice::perBandMode},
        MenuCase{"Percent", {"%"}, MenuChoice::perBandMode},
        MenuCase{"F5", {PcKeys::Key::f5}, MenuChoice::summary},
        MenuCase{"Ampersand", {"&"}, MenuChoice::summary},
        MenuCase{"F10", {PcKeys::Key::f10}, MenuChoice::help},
        MenuCase{"Plus", {"+"}, MenuChoice::help}, MenuCase{"Esc", {"\x1b"}, MenuChoice::quit},
        // Letters, digits, Enter, F6, F9, an arrow and Delete are discarded.
        MenuCase{"OtherKeysDiscarded",
                 {"a5\r", PcKeys::Key::f6, PcKeys::Key::f9, PcKeys::Key::up, PcKeys::Key::del, "#"},
                 MenuChoice::allRecords}),
    [](const auto& info) { return std::string(info.param.name); });

// The first page waits for a key, then the second; a wait that finds no key ends the script, so
// that the screen it waited on can be read.
TEST_F(Screens, HelpPagesOneAfterTheOther) {
    const struct {
        std::vector<ConsoleTesting::Typed> typed;
        std::vector<std::string> waitedOn;
    } cases[] = {{{}, screens::helpScreen()}, {{PcKeys::Key::f1}, screens::helpSecondPage()}};
    for (const auto& c : cases) {
        ConsoleTesting::useFakeConsole();
        ConsoleTesting::type(c.typed);
        EXPECT_THROW(showHelpScreen(), ConsoleTesting::ScriptEnded);
        EXPECT_EQ(allRows(), c.waitedOn);
        EXPECT_EQ(colourOf(4, 1, 68), 7);
        EXPECT_EQ(colourOf(29, 24, 54), 14);
        EXPECT_EQ(TextScreen::cursorRow(), 30);
        EXPECT_EQ(TextScreen::cursorColumn(), 1);
    }
}

TEST_F(Screens, HelpPagesTakeOneKeyEach) {
    ConsoleTesting::type({PcKeys::Key::f1, "\x1b", "x"});
    showHelpScreen();
    // F1 and ESC left the pages and are gone; the next key is still there.
    EXPECT_EQ(KeyInput::pollKey(), (KeyUnit{'x', 0}));
}

TEST_F(Screens, DialogFillsTheJob) {
    const struct {
        MenuChoice choice;
        JobKind kind;
    } cases[] = {{MenuChoice::unique, JobKind::unique},
                 {MenuChoice::allRecords, JobKind::allRecords},
                 {MenuChoice::perBand, JobKind::perBand},
                 {MenuChoice::perBandMode, JobKind::perBandMode},
                 {MenuChoice::summary, JobKind::summary}};
    for (const auto& c : cases) {
        drawStartScreen();
        ConsoleTesting::typeText("the.log\r  the.lst\rthe.out\rCW\r");
        const ExtractionJob job = runJobDialog(c.choice);
        EXPECT_EQ(job.logName, "the.log");
        EXPECT_EQ(job.listName, "the.lst");
        EXPECT_EQ(job.outName, "the.out");
        EXPECT_EQ(job.modeFilter, "CW");
        EXPECT_EQ(job.kind, c.kind);
        EXPECT_EQ(shownRow(16), "Input log filename: the.log");
        EXPECT_EQ(shownRow(17), "Input Membership list filename:    the.lst");
        EXPECT_EQ(shownRow(18), "Output filename: the.out");
        EXPECT_EQ(shownRow(19), "");
        EXPECT_EQ(shownRow(20), "Select mode [Case sensitive, ENTER if no filter desired]: CW");
        EXPECT_EQ(colourOf(16, 1, 27), 7);
        EXPECT_EQ(shownRow(13), indent + "[F10] - help");
    }
}

// A log named on the command line is the first answer already typed; a name that the answer
// field would cut stands between quotes.
TEST_F(Screens, DialogStartsWithTheGivenLogName) {
    const struct {
        const char* given;
        const char* keys;
        const char* logName;
        const char* shown;
    } cases[] = {
        {"my.log", "\r", "my.log", "Input log filename: my.log"},
        {"my.log",
         "\x08\x08\x08"
         "adi\r",
         "my.adi", "Input log filename: my.adi"},
        {"C:\\Logs, 2024\\my.log", "\r", "C:\\Logs, 2024\\my.log",
         "Input log filename: \"C:\\Logs, 2024\\my.log\""},
        {" lead.log", "\r", " lead.log", "Input log filename: \" lead.log\""},
    };
    for (const auto& c : cases) {
        drawStartScreen();
        ConsoleTesting::typeText(std::string(c.keys) + "the.lst\rthe.out\r\r");
        const ExtractionJob job = runJobDialog(MenuChoice::allRecords, {c.given});
        EXPECT_EQ(job.logName, c.logName);
        EXPECT_EQ(job.listName, "the.lst");
        EXPECT_EQ(shownRow(16), c.shown);
    }
}

constexpr ErrorKind missingFile{"File not found!", "Names are taken from the start folder."};

// The kind's two rows in the current colour, then the cause from row 4 in light grey, a long
// one broken between words.
TEST_F(Screens, ErrorScreenShowsTheCauseBelowTheKindsTwoRows) {
    const std::string name = "C:\\" + std::string(60, 'x') + ".txt:";
    TextScreen::setColour(14);
    showErrorScreen(missingFile, "Cannot open the log file " + name + " there is no such file.");
    std::vector<std::string> expected(30);
    expected[0] = "File not found!";
    expected[1] = "Names are taken from the start folder.";
    expected[3] = "Cannot open the log file";
    expected[4] = name + " there is";
    expected[5] = "no such file.";
    EXPECT_EQ(allRows(), expected);
    EXPECT_EQ(colourOf(1, 1, 15), 14);
    EXPECT_EQ(colourOf(2, 1, 38), 14);
    EXPECT_EQ(colourOf(4, 1, 24), 7);
    EXPECT_EQ(colourOf(6, 1, 13), 7);
}

TEST_F(Screens, ErrorScreenKeepsTheColour) {
    for (int colour : {7, 14}) {
        TextScreen::moveCursor(12, 10);
        Screen::printText("run screen");
        TextScreen::setColour(colour);
        showErrorScreen(missingFile);
        std::vector<std::string> expected(30);
        expected[0] = "File not found!";
        expected[1] = "Names are taken from the start folder.";
        EXPECT_EQ(allRows(), expected);
        EXPECT_EQ(colourOf(1, 1, 15), colour);
        EXPECT_EQ(colourOf(2, 1, 38), colour);
    }
}

} // namespace
