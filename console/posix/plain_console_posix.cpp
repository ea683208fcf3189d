#include "console/plain_console.h"

#include <unistd.h>

#include "console/posix/posix_signals.h"

namespace PlainConsole {

void watchBreaks() {
    PosixSignals::install();
}

bool breakRequested() {
    return PosixSignals::takeBreak() || PosixSignals::endRequested();
}

bool outputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool errorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace PlainConsole
