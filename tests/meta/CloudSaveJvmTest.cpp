// The cloud save screen through the desktop activity's game service, whose
// cloud is a local file: sign-in, a save, a load on another device that
// restarts the game, and the loads and saves that must not happen.

#include <gtest/gtest.h>

#include <string>

#include "DbKeys.h"
#include "MetaJvmFixture.h"
#include "core/DataManager.h"
#include "core/InitLoading.h"
#include "core/NativeCodeLauncher.h"
#include "core/Utils.h"
#include "engine/platform/Base64.h"
#include "home/CloudSave.h"
#include "home/Main.h"
#include "ui/Error.h"

namespace metatest {
namespace {

using engine::Node;

class CloudSaveJvmTest : public MetaJvmTest {
 protected:
  CloudSave* enter() {
    CloudSave* scene = CloudSave::scene();
    EXPECT_NE(scene, nullptr);
    driver_->director()->replaceScene(scene);
    driver_->tick(2);
    // The wait below asks window(), which reads scene_, so the member must be set before it.
    scene_ = scene;
    // The activity answers the save-time question: the progress window goes.
    EXPECT_TRUE(tickUntil([&] { return !window(); })) << "no answer to the save-time question";
    driver_->advance(0.5);
    return scene;
  }
  engine::ui::Button* button(const char* name) const {
    return scene_->getChildByName<engine::ui::Button*>(name);
  }
  // The progress, confirm and notice windows share this one tag. A test tells them apart by
  // getName() or by their contents, and null means that none is open.
  Modal* window() const { return scene_->getChildByTag<Modal*>(CloudSave::kWindowTag); }
  std::string savedText() const {
    auto* label = scene_->getChildByName<engine::Label*>(CloudSave::kTimeName);
    return label ? label->getString() : "<none>";
  }
  // A failed ASSERT in here leaves only this helper; the calling test runs on. The tick after the
  // tap lets the scene act on it.
  void tap(Node* node) {
    ASSERT_NE(node, nullptr);
    driver_->tap(node);
    driver_->tick();
  }
  // Presses "rbutton", the yes button, of whatever window is open at the moment, so the confirm
  // window must already be up when this is called.
  void answerYes() {
    Modal* confirm = window();
    ASSERT_NE(confirm, nullptr);
    driver_->advance(0.3);
    tap(confirm->getChildLayer()->getChildByName("rbutton"));
  }
  // The game restarted from the boot loading scene.
  bool restarted() const {
    engine::Scene* running = driver_->runningScene();
    // The old scene may be gone by now, so scene_ is only compared as a pointer and never
    // followed.
    if (!running || running == scene_) return false;
    // The home scene counts as well, because the boot scene can already have passed between two
    // looks. The boot loading layer is recognised as the first child of its scene, not as the
    // scene itself.
    if (dynamic_cast<Main*>(running)) return true;
    return !running->getChildren().empty() && dynamic_cast<InitLoading*>(running->getChildren().front());
  }
  // A save file of another device, as the activity keeps it in its cloud.
  void putInTheCloud(const std::string& payload, int time) {
    // An ofstream does not create folders, so the folder has to exist first. Both streams are
    // temporaries and are closed at the end of their statements, which puts the whole contents on
    // disk before the activity reads them.
    std::filesystem::create_directories(cloudFile("save.b64").parent_path());
    std::ofstream(cloudFile("save.b64")) << payload;
    std::ofstream(cloudFile("save.time")) << time;
  }
  // The payload of a save holding `rows`, made in a folder of its own (another
  // device). Call it before the test's own store is made: it drops the store.
  std::string payloadOfAnotherDevice(const savetest::Rows& rows) {
    // Writes a small save database by hand, points the writable path at its folder and lets
    // DataManager encode it the way a real upload would. The path is set back before returning,
    // since the folder is deleted together with `other`.
    savetest::ScratchFolder other;
    const std::string path = other.path() + "data.sqlite";
    sqlite3* db = openFile(path, kambri::saveDbKey());
    sqlite3_exec(db, "CREATE TABLE params(key TEXT NOT NULL, value TEXT NOT NULL)", nullptr, nullptr,
                 nullptr);
    for (const auto& [key, value] : rows) {
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO params(key, value) VALUES(?, ?)", -1, &insert, nullptr);
      // The values are bound and not pasted into the SQL, so quotes in a row need no escaping.
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
      sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_finalize(insert);
    }
    // The handle is closed before DataManager opens the same file, so that no second connection is
    // left on it.
    sqlite3_close(db);
    // An existing instance would go on serving its own file. Only a new one, made after the path
    // has changed, reads the database written above.
    DataManager::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath(other.path());
    std::string payload = DataManager::getInstance()->base64Encode();
    // Dropped again before the path is restored, or the next getInstance() would return a store
    // tied to the scratch folder. The payload is a string of its own and stays valid.
    DataManager::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath(data_.path());
    return payload;
  }

  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio_->callsOf("start"))
      if (call.path == file) ++n;
    return n;
  }

  CloudSave* scene_ = nullptr;
};

TEST_F(CloudSaveJvmTest, SignInSaveAndLoadOnAnotherDevice) {
  DataManager* store = startWith({{"_coin", "4321"}, {"_clearLevel", "57"}, {"_lifeNum", "3"}});
  enter();
  EXPECT_TRUE(asked("staticLoadSaveTime"));
  EXPECT_TRUE(buttonShowsFrame(button(CloudSave::kSignInName), "setting_cloud_game_icon_1.png"))
      << "signed out";
  EXPECT_FALSE(button(CloudSave::kSaveName)->isEnabled());

  // Signing in: the busy indicator until the save time is known.
  seen_.clear();
  tap(button(CloudSave::kSignInName));
  // The save time has three kinds of value: -1 while the answer is awaited, 0 when there is no
  // cloud save, and a positive time otherwise. The first two both show the "no_data" text.
  EXPECT_EQ(store->getCloudSaveTime(), -1);
  EXPECT_EQ(savedText(), tr("no_data"));
  EXPECT_TRUE(asked("startSignInIntent"));
  EXPECT_TRUE(asked("showProgress"));
  ASSERT_TRUE(tickUntil([&] { return asked("dismissProgress"); }));
  EXPECT_TRUE(asked("staticLoadSaveTime")) << "asked again once signed in";
  driver_->tick();
  EXPECT_TRUE(buttonShowsFrame(button(CloudSave::kSignInName), "setting_cloud_game_icon.png"));
  EXPECT_TRUE(button(CloudSave::kSaveName)->isEnabled());
  EXPECT_FALSE(button(CloudSave::kLoadName)->isEnabled()) << "no cloud save yet";
  EXPECT_EQ(store->getCloudSaveTime(), 0);

  // Saving: the whole state is written first, and that file goes up.
  store->addCoin(100);
  tap(button(CloudSave::kSaveName));
  EXPECT_FALSE(button(CloudSave::kSaveName)->isEnabled());
  answerYes();
  // The 100 coins were added in memory only. Saying yes writes them to the file before the upload:
  // 4321 + 100 = 4421.
  EXPECT_EQ(fileMap()["_coin"], "4421");
  const std::string payload = store->base64Encode();
  EXPECT_EQ(window()->getName(), "progress");
  ASSERT_TRUE(tickUntil([&] { return std::filesystem::exists(cloudFile("save.time")); }));
  // The file shows up first and the store learns the time later, through the bridge, so each is
  // awaited separately before the contents are compared.
  ASSERT_TRUE(tickUntil([&] { return store->getCloudSaveTime() > 0; }));
  std::ifstream in(cloudFile("save.b64"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), payload);
  const int savedAt = store->getCloudSaveTime();

  // Another device: a different game in the same place.
  DataManager::destroyInstance();
  savetest::fs::remove(dbPath());
  store = startWith({{"_coin", "5"}, {"_lifeNum", "5"}});
  store->save({});
  NativeCodeLauncher::initInterstitial();
  // The advertisement has to be ready before the load begins, because the last check of this test
  // expects it to be shown after the restart.
  ASSERT_TRUE(tickUntil([] { return NativeCodeLauncher::isPreparedInterstitial(); }));
  enter();
  EXPECT_EQ(savedText(), Utils::intToDateTime(savedAt, "en"));
  EXPECT_TRUE(button(CloudSave::kLoadName)->isEnabled());
  tap(button(CloudSave::kLoadName));
  answerYes();
  seen_.clear();
  ASSERT_TRUE(tickUntil([&] { return restarted(); })) << "the game starts again";
  EXPECT_TRUE(asked("staticLoadSaveGameData"));
  DataManager* fresh = DataManager::getInstance();
  EXPECT_EQ(fresh->getCoin(), 4421);
  EXPECT_EQ(fresh->getClearLevel(), 57);
  // Neither the 5 lives of this device nor the 3 of the cloud save survive: the load sets them to
  // 0, and a whole recovery period of 1800 starts from now.
  EXPECT_EQ(fresh->getLifeNum(), 0) << "lives emptied, recovering from now";
  EXPECT_EQ(fresh->recoveryTime(false), 1800);
  EXPECT_EQ(fresh->getCloudSaveTime(), savedAt);
  ASSERT_TRUE(tickUntil([&] { return asked("showAdmobInterstitial"); }))
      << "then the full-screen advertisement";
}

TEST_F(CloudSaveJvmTest, DuringTheTutorialNothingGoesUp) {
  // Signed in before the screen opens, so the save button is enabled. The refusal below then comes
  // from the tutorial state and not from a disabled button.
  jvmtest::standInSet("signedin", "true");
  startWith({{"_tutorialState", "4"}, {"_coin", "99"}});
  enter();
  ASSERT_TRUE(button(CloudSave::kSaveName)->isEnabled());
  // The bytes are taken before the tap, so even a local write without an upload would show up in
  // the comparison.
  const auto file = fileBytes();
  tap(button(CloudSave::kSaveName));
  Modal* notice = window();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getName(), "notice");
  EXPECT_EQ(uitest::labelTexts(notice->getChildLayer()), std::vector<std::string>{tr("cloud_save_tutorial")});
  // Something that must not happen needs time in which it could: these ticks would let a late call
  // to the activity come through.
  tickFor(0.3);
  EXPECT_FALSE(asked("staticCloudSave"));
  EXPECT_FALSE(std::filesystem::exists(cloudFile("save.b64")));
  EXPECT_EQ(fileBytes(), file);
  EXPECT_EQ(DataManager::getInstance()->getCloudSaveTime(), 0) << "no save time reported";

  // Closing the notice gives the buttons back.
  driver_->tap(notice->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
  driver_->advance(0.5);
  EXPECT_EQ(window(), nullptr);
  EXPECT_TRUE(button(CloudSave::kSaveName)->isEnabled());
}

TEST_F(CloudSaveJvmTest, ACorruptCloudCopyLeavesTheOldSaveIntact) {
  jvmtest::standInSet("signedin", "true");
  // Made once before the loop, because building the payload drops the current store; each round
  // then starts its own.
  const std::string good = payloadOfAnotherDevice({{"_tutorialState", "7"}, {"_coin", "777"}});
  const std::optional<engine::Bytes> goodBytes = engine::base64Decode(good);
  ASSERT_TRUE(goodBytes);
  struct Case {
    const char* what;
    std::string payload;
  };
  // The three payloads fail at different depths. The first is not base64, the second decodes to
  // plain text, and the third decodes to the first 5000 bytes of a real save, with a valid
  // beginning and no end. The good save must be at least 5000 bytes long for that range.
  for (const Case& c :
       {Case{"not base64", "%%%%"}, Case{"text", engine::base64Encode(std::string_view("a cloud of text"))},
        Case{"cut short",
             engine::base64Encode(engine::Bytes(goodBytes->begin(), goodBytes->begin() + 5000))}}) {
    SCOPED_TRACE(c.what);
    DataManager* store =
        startWith({{"_coin", "4242"}, {"_lifeNum", "4"}, {"_lastLifeTime", std::to_string(now_)}});
    store->save({});
    // Taken after a full save, so a difference later can only come from the load.
    const auto before = fileBytes();
    putInTheCloud(c.payload, 1'690'000'000);
    enter();
    ASSERT_TRUE(button(CloudSave::kLoadName)->isEnabled());
    tap(button(CloudSave::kLoadName));
    answerYes();
    seen_.clear();
    ASSERT_TRUE(tickUntil([&] { return asked("staticLoadSaveGameData"); }));
    tickFor(0.3);
    EXPECT_EQ(driver_->runningScene(), scene_) << "no restart";
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(DataManager::getInstance()->getCoin(), 4242);
    EXPECT_EQ(DataManager::getInstance()->getLifeNum(), 4) << "no lives taken";
    // The ".incoming" file beside the save must not be left behind when a load is refused.
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".incoming"));
  }
  // The good copy does go through.
  startWith({{"_coin", "1"}});
  // The same steps with a sound payload end in a restart, which shows that the refusals above come
  // from the payloads and not from the setup.
  putInTheCloud(good, 1'690'000'000);
  enter();
  tap(button(CloudSave::kLoadName));
  answerYes();
  ASSERT_TRUE(tickUntil([&] { return restarted(); }));
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 777);
}

TEST_F(CloudSaveJvmTest, AClockAnswerAfterTheScreenWasLeftLoadsNothing) {
  jvmtest::standInSet("signedin", "true");
  putInTheCloud(payloadOfAnotherDevice({{"_tutorialState", "7"}, {"_coin", "9000"}}), 1'690'000'000);
  startWith({{"_coin", "31"}});
  enter();
  kambri::ScriptedReply slow;
  // The delay holds the server's clock answer back until the progress window has given up and the
  // scene has changed. The wait of 2.0 s further down is longer than these 1500 ms, so the answer
  // does arrive within the test.
  slow.delayMs = 1500;
  server_->script("/ntpjson/", slow);
  tap(button(CloudSave::kLoadName));
  answerYes();
  // The progress window gives up after 10 s; the player goes home.
  driver_->advance(10.2);
  ASSERT_EQ(window(), nullptr);
  tap(driver_->findByName(CloudSave::kCloseName));
  driver_->tick(2);
  ASSERT_NE(dynamic_cast<Main*>(driver_->runningScene()), nullptr);
  seen_.clear();
  // Without this check the test could pass for the wrong reason, namely that the clock was never
  // asked.
  ASSERT_TRUE(tickUntil([&] { return server_->requestCount("/ntpjson/") == 1; }));
  tickFor(2.0);
  EXPECT_FALSE(asked("staticLoadSaveGameData"));
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 31);
  EXPECT_EQ(driver_->findByTag(CloudSave::kWarningTag), nullptr) << "nothing shown on the new scene";
}

TEST_F(CloudSaveJvmTest, AWrongDeviceClockRefusesTheLoadWithItsWarning) {
  jvmtest::standInSet("signedin", "true");
  putInTheCloud(payloadOfAnotherDevice({{"_tutorialState", "7"}, {"_coin", "9000"}}), 1'690'000'000);
  startWith({{"_coin", "31"}});
  // Puts the server's clock 1000 away from the device's. The load asks for the server's time
  // first, so it is refused before the activity is asked for any data.
  serverOffset_ = 1000;
  enter();
  tap(button(CloudSave::kLoadName));
  answerYes();
  ASSERT_TRUE(tickUntil([&] { return scene_->getChildByTag(CloudSave::kWarningTag) != nullptr; }));
  auto* warning = scene_->getChildByTag<Error*>(CloudSave::kWarningTag);
  EXPECT_EQ(uitest::labelTexts(warning->getChildLayer()),
            (std::vector<std::string>{"ERROR", tr("device_time_warning")}));
  EXPECT_EQ(window(), nullptr) << "the progress window went";
  EXPECT_FALSE(asked("staticLoadSaveGameData"));
  // Unlike a "no" in the confirm window, a refused load leaves its button disabled.
  EXPECT_FALSE(button(CloudSave::kLoadName)->isEnabled()) << "until the next refresh";
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 31);
}

TEST_F(CloudSaveJvmTest, NoInAConfirmWindowClosesItAndGivesTheButtonBack) {
  jvmtest::standInSet("signedin", "true");
  putInTheCloud(payloadOfAnotherDevice({{"_tutorialState", "7"}}), 1'690'000'000);
  startWith({});
  enter();
  for (const char* name : {CloudSave::kSaveName, CloudSave::kLoadName}) {
    SCOPED_TRACE(name);
    tap(button(name));
    EXPECT_FALSE(button(name)->isEnabled());
    Modal* confirm = window();
    ASSERT_NE(confirm, nullptr);
    driver_->advance(0.3);
    audio_->clearCalls();
    Node* no = nullptr;
    // The "no" button is found by exclusion, as the button in the window that is not named
    // "rbutton". If several matched, the last one would be taken.
    for (Node* child : confirm->getChildLayer()->getChildren())
      if (auto* b = dynamic_cast<engine::ui::Button*>(child); b && b->getName() != "rbutton") no = b;
    tap(no);
    EXPECT_FALSE(confirm->getCloseOkFlg());
    EXPECT_GE(starts("se/click.mp3"), 1) << "closing clicks";
    // The button is back directly after the tap, while the window is still closing. The half
    // second below lets the window go, so the next round finds its own confirm window under the
    // shared tag.
    EXPECT_TRUE(button(name)->isEnabled());
    driver_->advance(0.5);
  }
  EXPECT_FALSE(asked("staticCloudSave"));
  EXPECT_FALSE(asked("staticLoadSaveGameData"));
}

TEST_F(CloudSaveJvmTest, SigningOutForgetsTheCloudSaveTime) {
  jvmtest::standInSet("signedin", "true");
  putInTheCloud(payloadOfAnotherDevice({{"_tutorialState", "7"}}), 1'690'000'000);
  DataManager* store = startWith({});
  enter();
  // The time comes from the cloud's save.time file by way of the activity; the test never sets it
  // in the store.
  EXPECT_EQ(store->getCloudSaveTime(), 1'690'000'000);
  // The same button signs in and out depending on the current state, and here the player is signed
  // in.
  tap(button(CloudSave::kSignInName));
  EXPECT_TRUE(asked("staticSignOut"));
  EXPECT_EQ(store->getCloudSaveTime(), 0);
  EXPECT_EQ(savedText(), tr("no_data"));
  EXPECT_FALSE(button(CloudSave::kSaveName)->isEnabled());
  EXPECT_FALSE(button(CloudSave::kLoadName)->isEnabled());
  EXPECT_TRUE(buttonShowsFrame(button(CloudSave::kSignInName), "setting_cloud_game_icon_1.png"));
}

}  // namespace
}  // namespace metatest
