// acceptsRecord on arbitrary lines, members and mode filters, held to a plain reading of the
// rules.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reference_rules.h"
#include "tests/support/per_member_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::size_t memberLength = input.byte() % 16;
    const std::size_t modeLength = input.byte() % 8;
    const std::string member = input.take(memberLength);
    const std::string mode = input.take(modeLength);
    const std::string line = input.rest();
    FUZZ_CHECK(PerMember::acceptsRecord(line, member, mode) ==
               Reference::accepts(line, member, mode));
    return 0;
}
