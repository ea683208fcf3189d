#include "logs/log_format.h"

#include "files/line_ends.h"
#include "logs/adif_syntax.h"
#include "logs/record_text.h"

#include <algorithm>
#include <string>

namespace {

using AdifSyntax::TagKind;

bool startsCabrilloLog(std::string_view start, std::size_t at) {
    constexpr std::string_view startTag = "START-OF-LOG:";
    return equalIgnoringCase(start.substr(at, startTag.size()), startTag);
}

// An <EOH>, or a CALL field and an <EOR>, among the tags of the bytes read by their lengths.
bool holdsAdifTags(std::string_view start) {
    bool headerEnd = false;
    bool call = false;
    bool recordEnd = false;
    AdifSyntax::walkTags(start, 0, [&](const AdifSyntax::Tag& tag, std::size_t) {
        headerEnd = headerEnd || tag.kind == TagKind::endOfHeader;
        call = call || (tag.kind == TagKind::specifier && AdifSyntax::isName(tag.name, "CALL"));
        recordEnd = recordEnd || tag.kind == TagKind::endOfRecord;
        return !headerEnd && !(call && recordEnd);
    });
    return headerEnd || (call && recordEnd);
}

} // namespace

LogFormat recognizeLogFormat(std::string_view start) {
    start = start.substr(0, formatBytes);
    std::size_t first = afterByteOrderMark(start);
    while (first < start.size() && (isBlank(start[first]) || isLineEnd(start[first]))) {
        ++first;
    }
    if (first < start.size() && start[first] == '<' &&
        AdifSyntax::isAdifTag(AdifSyntax::readTag(start, first).kind)) {
        return LogFormat::adif;
    }
    if (startsCabrilloLog(start, first)) {
        return LogFormat::cabrillo;
    }
    return holdsAdifTags(start) ? LogFormat::adif : LogFormat::lines;
}

LogFormat recognizeLogFormat(LineFile& log) {
    std::string start;
    for (std::string_view bytes;
         start.size() < formatBytes && !(bytes = log.unreadBytes()).empty();) {
        start.append(bytes.substr(0, formatBytes - start.size()));
        log.takeBytes(bytes.size());
    }
    log.rewind();
    return recognizeLogFormat(start);
}
