#include "console/process_signals.h"

#include <csignal>

namespace ProcessSignals {

void setAtStart() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace ProcessSignals
