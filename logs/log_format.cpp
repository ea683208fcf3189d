#include "logs/log_format.h"

#include "files/line_ends.h"
#include "logs/adif_syntax.h"
#include "logs/record_text.h"

#include <algorithm>
#include <string>

namespace {

using AdifSyntax::TagKind;

bool startsWithAdifTag(std::string_view start, std::size_t at) {
    const TagKind kind = AdifSyntax::readTag(start, at).kind;
    return kind == TagKind::specifier || kind == TagKind::endOfRecord ||
           kind == TagKind::endOfHeader;
}

bool startsCabrilloLog(std::string_view start, std::size_t at) {
    constexpr std::string_view startTag = "START-OF-LOG:";
    return equalIgnoringCase(start.substr(at, startTag.size()), startTag);
}

// An <EOH> within the bytes, the header's own fields passed over by their lengths.
bool holdsHeaderEnd(std::string_view start) {
    for (std::size_t at = start.find('<'); at != std::string_view::npos; at = start.find('<', at)) {
        const AdifSyntax::Tag tag = AdifSyntax::readTag(start, at);
        if (tag.kind == TagKind::endOfHeader) {
            return true;
        }
        if (tag.kind == TagKind::specifier) {
            if (tag.dataLength >= start.size() - tag.end) {
                return false;
            }
            at = tag.end + tag.dataLength;
        } else {
            ++at;
        }
    }
    return false;
}

} // namespace

LogFormat recognizeLogFormat(std::string_view start) {
    start = start.substr(0, formatBytes);
    std::size_t first = afterByteOrderMark(start);
    while (first < start.size() && (isBlank(start[first]) || isLineEnd(start[first]))) {
        ++first;
    }
    if (first < start.size() && start[first] == '<') {
        return startsWithAdifTag(start, first) ? LogFormat::adif : LogFormat::lines;
    }
    if (startsCabrilloLog(start, first)) {
        return LogFormat::cabrillo;
    }
    return holdsHeaderEnd(start) ? LogFormat::adif : LogFormat::lines;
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
