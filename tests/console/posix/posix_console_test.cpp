#include "console/posix/posix_console.h"

#include <string>

#include <gtest/gtest.h>

#include "console/posix/terminal_mode.h"

namespace {

TEST(Locale, Utf8IsTheCodesetBetweenTheDotAndAModifier) {
    const std::pair<const char*, bool> cases[] = {
        {"C.UTF-8", true},
        {"en_US.UTF-8", true},
        {"de_DE.utf8", true},
        {"de_DE.UTF8", true},
        {"sr_RS.UTF-8@latin", true},
        {"en_US.utf-8@euro", true},
        {"C", false},
        {"POSIX", false},
        {"en_US", false},
        {"de_DE.ISO-8859-1", false},
        {"de_DE@euro", false},
        {"en_US.UTF-16", false},
        {"en_US.UTF-8x", false},
    };
    for (const auto& [name, utf8] : cases) {
        EXPECT_EQ(PosixConsole::localeIsUtf8(name), utf8) << name;
    }
}

TEST(SizeReport, FoundAmongOtherBytesWithItsPlace) {
    const std::string bytes = "ab\x1b[A\x1b[30;100Rc";
    const auto report = PosixConsole::findSizeReport(bytes);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->size, (ConsoleSize{30, 100}));
    EXPECT_EQ(bytes.substr(report->at, report->length), "\x1b[30;100R");
}

TEST(SizeReport, NothingUntilTheReportIsWhole) {
    for (const char* bytes :
         {"", "\x1b[", "\x1b[30", "\x1b[30;", "\x1b[30;80", "\x1b[1;5D", "\x1b[;80R"}) {
        EXPECT_FALSE(PosixConsole::findSizeReport(bytes))
            << std::string_view(bytes).substr(bytes[0] == 0 ? 0 : 1);
    }
}

TEST(RawMode, TurnsOffEchoLineEditingFlowControlAndEnterTranslationOnly) {
    termios own{};
    own.c_iflag = IXON | ICRNL | INLCR | IGNCR | ISTRIP | IUTF8 | BRKINT;
    own.c_oflag = OPOST | ONLCR;
    own.c_lflag = ECHO | ICANON | IEXTEN | ISIG | ECHOE | ECHOK;
    own.c_cc[VMIN] = 0;
    own.c_cc[VTIME] = 5;
    own.c_cc[VINTR] = 3;
    const termios raw = TerminalMode::rawFrom(own);
    EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(IUTF8 | BRKINT));
    EXPECT_EQ(raw.c_oflag, own.c_oflag); // output stays as the terminal had it
    EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ISIG | ECHOE | ECHOK));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_cc[VINTR], 3);
}

TEST(RawMode, KeepsSignalsOnWhereTheTerminalHadThemOff) {
    termios own{};
    EXPECT_NE(TerminalMode::rawFrom(own).c_lflag & ISIG, 0U);
}

} // namespace
