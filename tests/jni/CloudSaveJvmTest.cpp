// The cloud save through the activity: the payload goes out, comes back from
// the activity's own thread and replaces the save file.

#include <gmock/gmock.h>

#include "StoreJvmFixture.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/Log.h"

namespace {

// The signature must match the C++ arguments in number and type, as in "(II)V" for two ints. A
// failed assertion returns from this helper only, so the calling test carries on to its own
// checks.
template <class... Args>
void callFromJavaThread(const char* method, const char* signature, const Args&... args) {
  ASSERT_TRUE(engine::JniHelper::callStaticVoid(KAMBRI_TEST_CALLS_CLASS, method, signature, args...));
}

}  // namespace

TEST_F(StoreJvmTest, CloudSaveOnOneDeviceAndLoadOnAnotherGiveTheSameFile) {
  jvmtest::standInSet("signedin", "true");
  DataManager* store = playingStore({{"_coin", "4321"}, {"_clearLevel", "57"}});
  store->save({});
  const std::vector<std::uint8_t> saved = fileBytes();
  NativeCodeLauncher::cloudSave(store->base64Encode());
  // The activity's answer is only queued at this point; drain() is what carries it out on the
  // test's thread, so the cloud time is read after it.
  ASSERT_TRUE(jvmtest::waitForQueued(1));
  jvmtest::drain();
  const int savedAt = DataManager::getInstance()->getCloudSaveTime();
  EXPECT_GT(savedAt, 0);

  // The other device: a different player state in the same place.
  DataManager::destroyInstance();
  // Destroying the instance drops only the object in memory. The file has to go as well, or the
  // second device would start from the first one's save.
  savetest::fs::remove(dbPath());
  store = playingStore({{"_coin", "5"}});
  store->save({});
  // Proves that the two devices' files differ, so the equality after the load can only come from
  // the cloud data.
  ASSERT_NE(fileBytes(), saved);

  NativeCodeLauncher::loadCloudSaveGameData();
  ASSERT_TRUE(jvmtest::waitForQueued(1));
  jvmtest::drain();
  EXPECT_EQ(fileBytes(), saved);
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 4321);
  EXPECT_EQ(DataManager::getInstance()->getClearLevel(), 57);
  // The time returns with the load as well, although the second device never saved to the cloud
  // itself.
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), savedAt);
}

TEST_F(StoreJvmTest, FailedCloudLoadTouchesNeitherTheFileNorTheTime) {
  DataManager* store = playingStore({{"_coin", "77"}});
  store->setCloudSaveTime(100);
  const std::vector<std::uint8_t> before = fileBytes();
  const std::string otherSave = store->base64Encode();
  // Status 1 reports a failed load. The time 999 differs from the stored 100, so a handler that
  // took the time before looking at the status would be caught.
  callFromJavaThread("callbackCloudLoad", "(IILjava/lang/String;)V", 1, 999, otherSave);
  jvmtest::drain();
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), 100);
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 77);
}

TEST_F(StoreJvmTest, UnreadableCloudDataKeepsTheSaveAndTheTime) {
  DataManager* store = playingStore({{"_coin", "77"}});
  store->setCloudSaveTime(100);
  const std::vector<std::uint8_t> before = fileBytes();
  // Status is 0 here, so the refusal has to come from the data itself. All payloads go to the same
  // store, and damage done by one would still show in the next round.
  for (const char* data : {"", "%%% not base64 %%%", "SGVsbG8sIHdvcmxkIQ=="}) {
    SCOPED_TRACE(data);
    callFromJavaThread("callbackCloudLoad", "(IILjava/lang/String;)V", 0, 999, std::string(data));
    jvmtest::drain();
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), 100);
    EXPECT_EQ(DataManager::getInstance()->getCoin(), 77);
  }
}

TEST_F(StoreJvmTest, CloudSaveAnswersStoreTheTimeWhateverTheStatus) {
  struct Answer {
    int status;
    int time;
  };
  DataManager* store = playingStore();
  // Each status brings its own time, so a value left from the previous round cannot pass for the
  // new one.
  for (Answer a : {Answer{0, 1111}, Answer{1, 2222}, Answer{2, 3333}}) {
    SCOPED_TRACE(a.status);
    callFromJavaThread("callbackCloudSave", "(II)V", a.status, a.time);
    jvmtest::drain();
    EXPECT_EQ(store->getCloudSaveTime(), a.time);
  }
  // The separate time callback stores its second argument too, here with status 1.
  callFromJavaThread("callbackCloudSaveTime", "(II)V", 1, 4444);
  jvmtest::drain();
  EXPECT_EQ(store->getCloudSaveTime(), 4444);
}
