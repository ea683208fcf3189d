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

// The tag that starts with the `<` at index `at` of the bytes. A tag longer than the record
// length limit is no tag.
Tag readTag(std::string_view bytes, std::size_t at);

// Whether a name is the given upper-case name, in any case.
inline bool isName(std::string_view name, std::string_view upperCaseName) {
    return equalIgnoringCase(name, upperCaseName);
}

// Appends the bytes of a header or record as the output has them: every line end outside a
// field's data (CR LF, CR or LF) as CR LF, the data of every field exactly as it stands.
void appendWithLineEnds(std::string& out, std::string_view bytes);

} // namespace AdifSyntax
