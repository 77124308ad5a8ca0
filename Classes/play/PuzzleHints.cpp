// The hint of the player's board: the best move shown on its cells, or a
// reshuffle behind a banner when the board has none.
#include "board/BlocksManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "play/BlockHint.h"
#include "play/Puzzle.h"

using engine::Vec2;

namespace {

const engine::Color3B kBannerText(255, 244, 205);
const engine::Color3B kDebugText(255, 255, 255);

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

void Puzzle::hint() {
  BlocksManager* model = BlocksManager::getInstance();
  HintStruct best = model->getHints(model->getBlocks(false), false);
  // Also without a move: the pieces then show nothing.
  HintStruct shown = best;
  dispatcher()->dispatchCustomEvent("cardBlink", &shown);
  if (best.grid < 0) {
    shuffleFound = model->shuffleAllBlock();
    lock(10);
    shuffleCutin();
    scheduleOnce([this](float) { shuffleAllBlock(); }, model->getSpeedMag(), "shuffleAllBlock");
    return;
  }
  openCloseStopBar(false, false);
  for (int cell : best.grids) {
    removeChildByTag(kTagHint + cell);
    if (BlockHint* ring = BlockHint::create(cell)) addChild(ring, kTagHint + cell, kTagHint + cell);
  }
}

void Puzzle::shuffleCutin() {
  const Vec2 c = Utils::visibleCentre();
  addShuffleBanner(Vec2(c.x, c.y - 120), 1.0f);
}

void Puzzle::addShuffleBanner(const Vec2& at, float scale) {
  engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("puzzle_shuffle.png");
  if (!banner) return;
  banner->setScale(scale);
  banner->setPosition(at);
  const Vec2 middle(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
  TranslateManager* texts = TranslateManager::getInstance();
  if (engine::Label* label = texts->getTLabel("dontmove", 26, kBannerText, texts->getFontName())) {
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(middle + Vec2(0, 20));
    label->setName("dontmove");
    banner->addChild(label);
  }
  if (engine::Label* label = texts->getLabel("- SHUFFLE -", 40, kBannerText, kNumberFont)) {
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(middle - Vec2(0, 20));
    label->setName("shuffle");
    banner->addChild(label);
  }
  // Both boards may show one at once; each goes on its own.
  addChild(banner, kTagShuffleBanner, kTagShuffleBanner);
  banner->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
}

void Puzzle::shuffleAllBlock() {
  removeChildByTag(kTagLock);
  dispatcher()->dispatchCustomEvent("forceRemove");
  deployBlocks();
  // A board that no arrangement or colouring gives a move stays as it is,
  // open to the items, instead of being reshuffled without end.
  if (shuffleFound)
    hint();
  else
    engine::log("puzzle: the player's board has no move left after reshuffling");
}

void Puzzle::debugLog(const std::string& text) {
  if (auto* label = getChildByTag<engine::Label*>(kTagDebugLog)) {
    label->setString(label->getString() + "\n" + text);
    return;
  }
  TranslateManager* texts = TranslateManager::getInstance();
  engine::Label* label = texts->getLabel(text, 20, kDebugText, texts->getFontName());
  if (!label) return;
  const Vec2 c = Utils::visibleCentre();
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(c.x, c.y + 230);
  addChild(label, kTagDebugLog, kTagDebugLog);
}
