#pragma once

#include <string>
#include <string_view>

#include "extract/extraction_job.h"

// The run screen: caption, box with a 40-cell bar and its scale, the Processing and Found lines
// and the final count.
class ProgressPanel : public RunObserver {
  public:
    void drawRunScreen(std::string_view logName, std::string_view outName) override;
    void showMemberStatus(std::string_view member, float foundCount, std::string_view uniqueLabel,
                          std::string_view logName) override;
    void updateBar(float processedCount, float sizeEstimate) override;
    // Writes the count over the Processing line and, once a member was shown, brings the Found
    // line up to the final count, so that it equals the number of lines in the output.
    void showFinalCount(float listLinesRead, float foundCount) override;

  private:
    std::string uniqueLabel_;
    std::string logName_;
};

// The bar position for processedCount / sizeEstimate in single precision: floor(quotient * 41).
// Only 1 to 40 paint anything; every value past the bar comes back as 41.
int progressValue(float processedCount, float sizeEstimate);

// Paints the two bar cells of position p (1 to 40; 40 paints the same cells as 39) in yellow.
void paintBarCells(int p);
