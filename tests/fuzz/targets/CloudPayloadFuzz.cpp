// The cloud payload: what the game service hands back as the player's save,
// base64 of a save database. The first byte picks the form of the rest: the
// payload text as it arrives, or a database (as on disk, a plain image to
// encrypt, or rows of `params`) that is put into base64 first.

#include "DbKeys.h"
#include "FuzzSupport.h"
#include "core/DataManager.h"
#include "engine/platform/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  fuzzing::scratch();
  const std::string_view body = fuzzing::rest(data, size);
  const int form = size == 0 ? 3 : data[0] % 4;
  std::string payload;
  if (form == 3) {
    payload = std::string(body);
  } else {
    const std::string made = fuzzing::scratch() + "payload.sqlite";
    fuzzing::writeDatabase(made, kambri::saveDbKey(), "params", static_cast<fuzzing::DatabaseForm>(form),
                           body);
    payload = engine::base64Encode(engine::FileUtils::getInstance().getDataFromFile(made));
  }

  // Each input starts from no save, as on a fresh install.
  DataManager::destroyInstance();
  fuzzing::removeDatabase(fuzzing::scratch() + "data.sqlite");
  DataManager* store = DataManager::getInstance();
  if (store->cloudLoad(payload)) {
    // The loaded values go on to the rules and back into the file.
    DataManager* loaded = DataManager::getInstance();
    loaded->getLifeNum();
    loaded->recoveryTime(false);
    loaded->recoveryTime(true);
    loaded->getInfiniteLifeTime();
    loaded->isShowMovie();
    loaded->isShowLifeMovie();
    loaded->canReceiveLoginBonus();
    loaded->getLoginBonusDay();
    loaded->getBgNum();
    loaded->isLockRabit(loaded->getCurrentRabit());
    for (int i = 0; i < 8; ++i) loaded->getItemNum(i);
    loaded->getSaveData();
    loaded->base64Encode();
  }
  return 0;
}
