// Telling a log's format from its first bytes, reading ADIF tags, and the line ends of ADIF
// text as the output has them.
#include "logs/adif_syntax.h"
#include "logs/log_format.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Start {
    const char* name;
    std::string bytes;
    LogFormat format;
};

void PrintTo(const Start& start, std::ostream* out) {
    *out << start.name;
}

const std::string headerText = "Exported by a logger\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n";

const Start starts[] = {
    {"FirstSpecifier", "<CALL:4>Q1AB<EOR>", LogFormat::adif},
    {"SpecifierWithType", "<qso_date:8:d>20240101<eor>", LogFormat::adif},
    {"EndOfRecordFirst", "<EOR>", LogFormat::adif},
    {"EndOfHeaderFirst", "<eoh>\n<CALL:4>Q1AB<EOR>", LogFormat::adif},
    {"AfterMarkAndBlanks", "\xEF\xBB\xBF \t\r\n\r\n<CALL:4>Q1AB<EOR>", LogFormat::adif},
    {"HeaderText", headerText + "<CALL:4>Q1AB<EOR>", LogFormat::adif},
    {"HeaderEndInAFieldIsData", "Header <PROGRAMID:5><EOH> and no end", LogFormat::lines},
    {"HeaderEndAfterAFieldHoldingOne", "Header <PROGRAMID:5><EOH> <eoh>", LogFormat::adif},
    {"HeaderEndPastTheFirst64KiB", std::string(formatBytes - 4, 'x') + "<EOH>", LogFormat::lines},
    {"HeaderEndJustWithin", std::string(formatBytes - 5, 'x') + "<EOH>", LogFormat::adif},
    {"TagWithoutLengthFirst", "<APP_LOTW_EOF>\n<CALL:4>Q1AB<EOR>", LogFormat::adif},
    {"TextThenACallAndAnEndOfRecord", "Exported log\r\n<MODE:2>CW<call:4>Q1AB\r\n<eor>",
     LogFormat::adif},
    {"TextThenACallWithoutAnEndOfRecord", "Q1AB <CALL:4>Q1AB 599", LogFormat::lines},
    {"TextThenAnEndOfRecordWithoutACall", "Notes <MODE:2>CW <EOR>", LogFormat::lines},
    {"CallInAFieldsDataIsNoCall", "Notes <NOTES:12><CALL:4>Q1AB <EOR>", LogFormat::lines},
    {"EndOfRecordPastTheFirst64KiB",
     "Log <CALL:4>Q1AB" + std::string(formatBytes - 20, 'x') + "<EOR>", LogFormat::lines},
    {"MalformedFirstTag", "<CALL:x>Q1AB<EOR>", LogFormat::lines},
    {"FirstTagCutShort", "<CALL:4", LogFormat::lines},
    {"AngleTextFirst", "<Q1AB worked> <EOH>", LogFormat::adif},
    {"Cabrillo", "START-OF-LOG: 3.0\r\nQSO: 14025 CW 2024-11-23 0000 Q9ZZ 599 Q1AB 599\r\n",
     LogFormat::cabrillo},
    {"CabrilloAnyCaseAfterBlankLines", "\xEF\xBB\xBF\r\n  \r\n\tstart-of-log:3.0\n",
     LogFormat::cabrillo},
    {"CabrilloTagLater", "CONTEST: X\r\nSTART-OF-LOG: 3.0\r\n", LogFormat::lines},
    {"PlainLog", "2024-01-02 Q1AB CW <EOR\r\n", LogFormat::lines},
    {"Empty", "", LogFormat::lines},
    {"OnlyBlanks", " \r\n\t", LogFormat::lines},
};

class Recognition : public ::testing::TestWithParam<Start> {};

TEST_P(Recognition, TellsTheFormatFromTheFirstBytes) {
    EXPECT_EQ(recognizeLogFormat(GetParam().bytes), GetParam().format);
}

// Through the open file, in blocks of every size, after which it reads from its first byte.
TEST_P(Recognition, ReadsTheOpenLogFromItsStartAgain) {
    const TempDir dir;
    const std::string path = dir.write("log", GetParam().bytes + "\x1A<EOH>");
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, LineFile::defaultBlockSize}) {
        LineFile log(block);
        log.openForReading(path);
        EXPECT_EQ(recognizeLogFormat(log), GetParam().format) << block;
        std::string again;
        for (std::string_view bytes; !(bytes = log.unreadBytes()).empty();) {
            again.append(bytes);
            log.takeBytes(bytes.size());
        }
        EXPECT_EQ(again, GetParam().bytes) << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, Recognition, ::testing::ValuesIn(starts),
                         [](const auto& info) { return std::string(info.param.name); });

using AdifSyntax::TagKind;

struct TagCase {
    const char* name;
    const char* bytes;
    TagKind kind;
    std::size_t end;
    std::uint64_t dataLength;
};

void PrintTo(const TagCase& c, std::ostream* out) {
    *out << c.name;
}

const TagCase tags[] = {
    {"Specifier", "<CALL:4>Q1AB", TagKind::specifier, 8, 4},
    {"SpecifierWithType", "<qso_date:8:D>2024", TagKind::specifier, 14, 8},
    {"LeadingZeros", "<Call:004>Q1AB", TagKind::specifier, 10, 4},
    {"HugeLengthIsCapped", "<C:99999999999999999999999>", TagKind::specifier, 27, 1ULL << 48},
    {"EndOfRecordAnyCase", "<eOr>", TagKind::endOfRecord, 5, 0},
    {"EndOfHeader", "<EOH>", TagKind::endOfHeader, 5, 0},
    {"TagWithoutLength", "<APP_LoTW_EOF>", TagKind::otherTag, 14, 0},
    {"NoName", "<:4>Q1AB", TagKind::notATag, 0, 0},
    {"NoLength", "<CALL:>Q1AB", TagKind::notATag, 0, 0},
    {"NoType", "<CALL:4:>Q1AB", TagKind::notATag, 0, 0},
    {"BlankInside", "<CALL 4>Q1AB", TagKind::notATag, 0, 0},
    {"OtherByteInName", "<q1ab@example.org>", TagKind::notATag, 0, 0},
    {"CutInTheName", "<CAL", TagKind::incomplete, 0, 0},
    {"CutInTheLength", "<CALL:4", TagKind::incomplete, 0, 0},
    {"CutInTheType", "<CALL:4:D", TagKind::incomplete, 0, 0},
    {"LoneAngle", "<", TagKind::incomplete, 0, 0},
};

class Tags : public ::testing::TestWithParam<TagCase> {};

TEST_P(Tags, AreReadFromTheirAngle) {
    const TagCase& c = GetParam();
    const AdifSyntax::Tag tag = AdifSyntax::readTag(c.bytes, 0);
    EXPECT_EQ(tag.kind, c.kind);
    if (c.kind != TagKind::notATag && c.kind != TagKind::incomplete) {
        EXPECT_EQ(tag.end, c.end);
        EXPECT_EQ(tag.dataLength, c.dataLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Tags, ::testing::ValuesIn(tags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdifSyntax, ATagLongerThanARecordMayBeIsNoTag) {
    const std::string longest = "<" + std::string(LineFile::maxRecordLength - 2, 'A') + ">";
    EXPECT_EQ(AdifSyntax::readTag(longest, 0).kind, TagKind::otherTag);
    const std::string longer = "<" + std::string(LineFile::maxRecordLength - 1, 'A') + ">";
    EXPECT_EQ(AdifSyntax::readTag(longer, 0).kind, TagKind::notATag);
}

// Names and lengths are read eight bytes at a time where they can be: every byte value, at every
// place of the first words and after them, is classed as the plain rule says.
TEST(AdifSyntax, EveryByteInANameOrALengthIsClassedByThePlainRule) {
    const auto isNameByte = [](int c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    for (int c = 0; c < 256; ++c) {
        for (std::size_t place = 0; place < 20; ++place) {
            std::string name(20, 'N');
            name[place] = static_cast<char>(c);
            const TagKind inName = AdifSyntax::readTag("<" + name + ":1>x", 0).kind;
            EXPECT_EQ(inName == TagKind::specifier, isNameByte(c)) << c << " at " << place;
            if (c == ':' || c == '>') {
                continue; // they end a length
            }
            std::string length(20, '0');
            length[place] = static_cast<char>(c);
            const TagKind inLength = AdifSyntax::readTag("<N:1" + length + ">x", 0).kind;
            EXPECT_EQ(inLength == TagKind::specifier, c >= '0' && c <= '9') << c << " at " << place;
        }
    }
}

TEST(AdifSyntax, LineEndsOutsideDataBecomeCarriageReturnLineFeed) {
    std::string out;
    AdifSyntax::appendWithLineEnds(
        out, "<CALL:4>Q1AB\n<COMMENT:7>a\rb\nc\r\n\r<NAME:2>Jo\r\n\n<EOR>\r<X:9>cut\n");
    EXPECT_EQ(out,
              "<CALL:4>Q1AB\r\n<COMMENT:7>a\rb\nc\r\n\r\n<NAME:2>Jo\r\n\r\n<EOR>\r\n<X:9>cut\n");
}

} // namespace
