#include "console/output_pacing.h"

bool OutputPacing::printNow(std::int64_t now) {
    if (now - lastPrint_ >= interval) {
        burstStart_ = now;
    }
    lastPrint_ = now;
    return now - lastWrite_ >= interval || now - burstStart_ < burstWindow;
}
