// The membership list read by its layout, from arbitrary bytes in random small blocks: the same
// members whatever the blocks, and for a roster members as its rules make them (calls that are
// callsigns in upper case, each once; no two members of one number, nor of one call without a
// number); a plain list gives its lines, blanks taken off.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "files/line_file.h"
#include "files/line_file_error.h"
#include "fuzz_support.h"
#include "logs/member_list.h"
#include "reference_rules.h"

namespace {

struct Reading {
    std::vector<Member> members;
    bool roster = false;
    bool failed = false;
};

Reading readMembers(const std::string& path, std::size_t blockSize) {
    Reading reading;
    LineFile file(blockSize, FileRole::list);
    file.openForReading(path);
    try {
        MemberList list(file, false);
        reading.roster = list.layout().roster();
        while (!list.atEnd()) {
            reading.members.push_back(list.next());
        }
    } catch (const LineFileError&) {
        reading.failed = true;
    }
    return reading;
}

bool isUpperCase(const std::string& call) {
    return std::none_of(call.begin(), call.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void checkRoster(const std::vector<Member>& members) {
    std::set<std::string> numbers;
    std::set<std::string> unnumbered;
    for (const Member& member : members) {
        FUZZ_CHECK(!member.calls.empty());
        const std::set<std::string> calls(member.calls.begin(), member.calls.end());
        FUZZ_CHECK(calls.size() == member.calls.size());
        for (const std::string& call : member.calls) {
            FUZZ_CHECK(looksLikeCall(call) && isUpperCase(call));
        }
        if (member.number.empty()) {
            FUZZ_CHECK(unnumbered.insert(member.calls.front()).second);
        } else {
            FUZZ_CHECK(numbers.insert(member.number).second);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t blockChoice = input.byte();
    const std::string bytes = input.rest();
    const std::string path = scratchFile("list", bytes);

    const Reading whole = readMembers(path, LineFile::defaultBlockSize);
    const Reading inBlocks = readMembers(path, blockSizeFrom(blockChoice, false));
    FUZZ_CHECK(inBlocks.failed == whole.failed && inBlocks.roster == whole.roster);
    FUZZ_CHECK(inBlocks.members == whole.members);
    if (whole.roster) {
        checkRoster(whole.members);
    } else if (!whole.failed) {
        const std::string text = Reference::textOfFile(bytes);
        const Reference::Lines lines =
            Reference::cutLines(std::string_view(text).substr(Reference::markLength(text)));
        FUZZ_CHECK(whole.members.size() == lines.lines.size());
        for (std::size_t i = 0; i < lines.lines.size(); ++i) {
            FUZZ_CHECK(whole.members[i].calls ==
                       std::vector<std::string>{Reference::memberOf(lines.lines[i])});
        }
    }
    return 0;
}
