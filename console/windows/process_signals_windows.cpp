#include "console/process_signals.h"

namespace ProcessSignals {

void setAtStart() {}

} // namespace ProcessSignals
