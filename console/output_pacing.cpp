/*
 * Sorts prints by the gap since the previous one: 30 ms or more refills the burst, 10 to 29 ends
 * it.
 */
#include "console/output_pacing.h"

bool OutputPacing::printNow(std::int64_t now) {
    const std::int64_t gap = now - lastPrint_;
    lastPrint_ = now;
    if (gap >= interval) {
        burstLeft_ = burstItems;
    } else if (gap >= burstGap) {
        burstLeft_ = 0;
    }
    if (burstLeft_ > 0) {
        --burstLeft_;
        return true;
    }
    held_ = now - lastWrite_ < interval;
    return !held_;
}
