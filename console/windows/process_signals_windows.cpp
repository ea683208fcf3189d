#include "console/process_signals.h"

#include <cstdlib>

namespace ProcessSignals {

void setAtStart() {}

void endAsClosedPipe() {
    constexpr int pipeSignal = 13;
    std::_Exit(128 + pipeSignal);
}

} // namespace ProcessSignals
