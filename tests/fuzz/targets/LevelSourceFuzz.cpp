// Level sources: the text stages of Resources/levels/ as the level compiler
// reads them, checks them with the game's rules and installs them into the
// level store.

#include "FuzzSupport.h"
#include "LevelChecker.h"
#include "LevelSource.h"
#include "board/FrameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  fuzzing::scratch();
  std::string error;
  const auto level = levelc::parseLevel(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!level) return 0;
  for (const levelc::Problem& problem : levelc::checkLevel(*level)) levelc::faultName(problem.fault);
  levelc::installLevel(*level);
  FrameManager::getInstance()->getSaveData(1);
  return 0;
}
