// The group matcher over arbitrary lines and members, on the path the input chooses, held to
// the plain match rules asked for every member and line: the same accepted pairs, each line's
// in log order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "extract/group_matcher.h"
#include "extract/search_kernels.h"
#include "fuzz_support.h"
#include "reference_rules.h"

namespace {

using Pair = std::pair<std::size_t, std::size_t>; // line start, member

// A member comes from a list line, so it holds no line end and no end-of-data mark.
std::string asMember(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; });
    return text;
}

std::vector<Pair> expectedPairs(const std::string& lines, const std::vector<std::string>& members,
                                const std::string& mode) {
    std::vector<Pair> pairs;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find_first_of("\r\n", start), lines.size());
        for (std::size_t member = 0; member < members.size(); ++member) {
            if (Reference::accepts(lines.substr(start, end - start), members[member], mode)) {
                pairs.emplace_back(start, member);
            }
        }
        start = end + 1;
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    SearchKernels::usePath((options & 1) != 0 ? SearchKernels::Path::vector
                                              : SearchKernels::Path::plain);
    const std::string mode = input.take(options >> 1 & 3);
    std::vector<std::string> members;
    for (std::size_t count = 1 + input.byte() % 16; count > 0; --count) {
        members.push_back(asMember(input.take(input.byte() % 12)));
    }
    const std::string lines = input.rest();

    const std::vector<std::string_view> views(members.begin(), members.end());
    GroupMatcher matcher(views, mode);
    std::vector<Pair> found;
    matcher.scan(lines, [&](std::size_t member, std::string_view line) {
        found.emplace_back(static_cast<std::size_t>(line.data() - lines.data()), member);
    });
    FUZZ_CHECK(std::is_sorted(found.begin(), found.end(),
                              [](const Pair& a, const Pair& b) { return a.first < b.first; }));
    std::sort(found.begin(), found.end());
    FUZZ_CHECK(found == expectedPairs(lines, members, mode));
    return 0;
}
