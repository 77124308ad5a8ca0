/*
 * Keeps one unowned pointer to the current level and answers from a featureless object while it is
 * null; an installed level must outlive its use.
 */
#include "board/LevelFeatures.h"

namespace {

class NoFeatures final : public LevelFeatures {
 public:
  bool canMoveStopBar(int, int) const override { return true; }
  bool getMoonExit(int) const override { return false; }
  int getVConditionsColor(int) const override { return -1; }
};

const NoFeatures noFeatures;
const LevelFeatures* installed = nullptr;

}  // namespace

const LevelFeatures& LevelFeatures::current() { return installed ? *installed : noFeatures; }

void LevelFeatures::install(const LevelFeatures* level) { installed = level; }
