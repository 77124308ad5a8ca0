// The home scene's screenshot: the next frame captured into a file, shown
// in a window whose button hands it to the phone's share dialog.

#include <string>

#include "core/AudioManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/Main.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

// Not an asset: the file each capture overwrites.
const std::string kCaptureName = std::string("screenshot") + ".png";

// The picture is shown at this share of the design height.
constexpr float kShownHeight = 0.4f * 1536;

std::string shareText() {
  return "#\xe3\x82\xab\xe3\x83\xb3\xe3\x83\x96\xe3\x83\xaa #Kambri #\xe5\x9d\x8e\xe5\xb8\x83\xe9\x87\x8c "
         "#\xec\xba\x84\xeb\xb8\x8c\xeb\xa6\xac " +
         engine::appServerUrl() + "/kambri/";
}

// The capture file in the external folder, which the activity may name
// with or without a closing separator.
std::string captureFile() {
  std::string folder = NativeCodeLauncher::getExternalPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kCaptureName;
}

}  // namespace

void Main::screenShot() {
  NativeCodeLauncher::showProgress();
  engine::WeakRef<Main> self(this);
  engine::utils::captureScreen(
      [self](bool succeeded, const std::string& path) {
        Main* home = self.get();
        if (!succeeded || !home) {
          NativeCodeLauncher::dissmissProgress();
          return;
        }
        home->screenShotShareWindow(path);
      },
      captureFile());
}

void Main::screenShotShareWindow(const std::string& path) {
  NativeCodeLauncher::dissmissProgress();
  AudioManager* audio = AudioManager::getInstance();
  if (getChildByTag(kShareTag)) {
    audio->playSE("se/camera.mp3", 1, false);
    return;
  }
  // The same file name holds each new capture: never the cached picture.
  engine::TextureCache& textures = engine::TextureCache::getInstance();
  textures.removeTextureForKey(path);
  engine::Sprite* picture = engine::Sprite::create(path);
  textures.removeTextureForKey(path);
  if (!picture || picture->getContentSize().height < 1 || picture->getContentSize().width < 1) {
    // Reported as written, yet unreadable: nothing to share.
    engine::log("screenshot: \"%s\" cannot be read", path.c_str());
    return;
  }
  audio->playSE("se/camera.mp3", 1, false);

  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kShareTag, kShareTag);
  engine::Director* director = engine::Director::getInstance();
  const Vec2 c = director->getVisibleOrigin() +
                 Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
  const float scale = kShownHeight / picture->getContentSize().height;
  picture->setScale(scale);
  picture->setPosition(c);
  const engine::Size shown(picture->getContentSize().width * scale, kShownHeight);
  window->createWindow(engine::Size(shown.width + 80, shown.height + 80), c, true, true, true);
  engine::Layer* layer = window->getChildLayer();
  if (engine::Node* frame = layer->getChildByName("win")) frame->setOpacity(0);
  layer->addChild(picture);

  engine::Sprite* image = engine::Sprite::createWithSpriteFrameName("main_share_android.png");
  if (!image) return;
  auto* share = engine::MenuItemSprite::create(image, image, [path](engine::Ref*) {
    NativeCodeLauncher::showProgress();
    NativeCodeLauncher::openShareDialog(shareText(), path,
                                        TranslateManager::getInstance()->getString("share_success"), [] {});
  });
  share->setPosition(Vec2(c.x, c.y - 340));
  auto* menu = engine::Menu::create(share);
  menu->setPosition(Vec2::ZERO);
  layer->addChild(menu);
}
