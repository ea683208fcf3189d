#pragma once

#include "logs/record_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The tags of ADIF, the amateur data interchange format: `<NAME:LEN>` or `<NAME:LEN:T>` before
// LEN bytes of a field's data, `<EOR>` at the end of a record, `<EOH>` at the end of a header,
// and other tags without a length. Names are letters, digits and `_`, in any case.
namespace AdifSyntax {

enum class TagKind {
    notATag,     // a `<` that starts no well-formed tag: text
    incomplete,  // the bytes end before the tag does
    specifier,   // a field: its data follows the tag
    endOfRecord, // <EOR>
    endOfHeader, // <EOH>
    otherTag,    // a tag without a length, such as <APP_LOTW_EOF>: text
};

struct Tag {
    TagKind kind = TagKind::notATag;
    std::size_t end = 0;          // the index after its `>`
    std::string_view name;        // as written
    std::uint64_t dataLength = 0; // a specifier's LEN
};

// A field, <EOR> or <EOH>: the tags that give a log its ADIF form.
constexpr bool isAdifTag(TagKind kind) {
    return kind == TagKind::specifier || kind == TagKind::endOfRecord ||
           kind == TagKind::endOfHeader;
}

// The tag that starts with the `<` at index `at` of the bytes. A tag longer than the record
// length limit is no tag, which the limit and one byte from the `<` tell.
Tag readTag(std::string_view bytes, std::size_t at);

// Walks the tags of the bytes from `from`, passing over each field's data by its length: calls
// visit(tag, at), `at` the index of its `<`, for each tag that is all in the bytes (text of no
// tag form included, as notATag) until it returns false. Returns where the walk stopped: at
// the `<` of the tag that visit stopped at, else at the first tag not all in the bytes or the
// field whose data is not, else at their end; and whether visit stopped it.
struct TagWalk {
    std::size_t at = 0;
    bool stopped = false;
};

template <typename Visit> TagWalk walkTags(std::string_view bytes, std::size_t from, Visit visit);

// Where a search for a header's end stopped: after its <EOH>, after an <EOR> that came first,
// or where the bytes ended, from where a search of more bytes goes on.
struct HeaderScan {
    enum class Stop { headerEnd, recordEnd, bytesEnd };
    Stop stop = Stop::bytesEnd;
    std::size_t at = 0;
};

// Searches the bytes from `from` for the end of a header: the first <EOH>, fields passed over
// by their lengths; an <EOR> stops it only when `endsAtRecord`.
HeaderScan scanHeader(std::string_view bytes, std::size_t from, bool endsAtRecord);

// Whether a name is the given upper-case name, in any case.
inline bool isName(std::string_view name, std::string_view upperCaseName) {
    return equalIgnoringCase(name, upperCaseName);
}

// Appends the bytes of a header or record as the output has them: every line end outside a
// field's data (CR LF, CR or LF) as CR LF, the data of every field exactly as it stands.
void appendWithLineEnds(std::string& out, std::string_view bytes);

// Appends a specifier's tag (`<NAME:LEN>` or `<NAME:LEN:T>`) with another length.
void appendWithDataLength(std::string& out, std::string_view tag, std::size_t length);

template <typename Visit> TagWalk walkTags(std::string_view bytes, std::size_t from, Visit visit) {
    std::size_t at = bytes.find('<', from);
    for (; at != std::string_view::npos; at = bytes.find('<', at)) {
        const Tag tag = readTag(bytes, at);
        if (tag.kind == TagKind::incomplete) {
            return {at, false};
        }
        if (!visit(tag, at)) {
            return {at, true};
        }
        if (tag.kind == TagKind::specifier && tag.dataLength > bytes.size() - tag.end) {
            return {at, false};
        }
        at = tag.kind == TagKind::specifier ? static_cast<std::size_t>(tag.end + tag.dataLength)
             : tag.kind == TagKind::notATag ? at + 1
                                            : tag.end;
    }
    return {bytes.size(), false};
}

} // namespace AdifSyntax
