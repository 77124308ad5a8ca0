// The rival's side of the play scene: its clock, its move, its reshuffle, and
// the time a player's cascade adds to its clock.
#include <cstdio>

#include "board/BlocksManager.h"
#include "board/PieceKinds.h"
#include "board/RivalRules.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

using engine::Vec2;

namespace {

const engine::Color3B kBannerText(255, 244, 205);
const engine::Color3B kBonusText(235, 158, 131);

Vec2 visibleCentre() {
  engine::Director* d = engine::Director::getInstance();
  return d->getVisibleOrigin() + Vec2(d->getVisibleSize().width / 2, d->getVisibleSize().height / 2);
}

}  // namespace

void Puzzle::update(float dt) {
  showTime();
  BlocksManager* model = BlocksManager::getInstance();
  const bool windowOpen = getChildByTag(kTagWindow) || getChildByTag(kTagPigWindow);
  if (RivalRules::clockRuns(windowOpen, rivalReady, model->getLoseState(), model->getClearState()))
    rivalWaitTime -= dt;
  // Tested every frame: a board that still held a match when the clock ran
  // out is asked again until it has settled.
  if (rivalWaitTime <= 0) npcMove();
}

void Puzzle::npcMove() {
  rivalReady = false;
  BlocksManager* model = BlocksManager::getInstance();
  if (!model->getMatches(model->getBlocks(true)).empty()) return;
  rivalWaitTime = RivalRules::kWaitTime;

  const HintStruct move = model->getHints(model->getBlocks(true), true);
  const int cell = move.grid;
  const int target = cell < 0 ? -1 : RivalRules::target(cell, move.direction, model->getGridNo(cell, true));
  BlockBase* piece = pieceAt(cell, kTagEBlock);
  BlockBase* other = pieceAt(target, kTagEBlock);
  const RivalRules::Play play =
      RivalRules::play(move, piece ? piece->getBlockStruct().color : PieceKind::kNone, other != nullptr);
  if (play == RivalRules::Play::Shuffle) {
    shuffleAllEBlock();
    return;
  }
  if (!piece) {
    // The model names a cell the screen has no piece on: try again later
    // rather than stop the rival for good.
    engine::log("puzzle: the rival's move from %d finds no piece there", cell);
    rivalReady = true;
    return;
  }
  switch (play) {
    case RivalRules::Play::InPlace:
      removeBlocks(cell, -1, kTagEBlock);
      break;
    case RivalRules::Play::Swap:
      piece->preMove(target, cell);
      break;
    case RivalRules::Play::IntoEmpty:
      piece->emptyTouchMove(target);
      break;
    case RivalRules::Play::Shuffle:
      break;
  }
}

void Puzzle::shuffleAllEBlock() {
  BlocksManager* model = BlocksManager::getInstance();
  for (const BlockStruct& cell : model->getBlocks(true)) removeChildByTag(kTagEBlock + cell.grid);
  shuffleFoundE = model->shuffleAllEBlock();

  removeChildByTag(kTagShuffleBanner);
  if (engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("puzzle_shuffle.png")) {
    const Vec2 c = visibleCentre();
    banner->setScale(0.35f);
    banner->setPosition(c.x - 220, c.y + 350);
    const Vec2 middle(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
    TranslateManager* texts = TranslateManager::getInstance();
    if (engine::Label* label = texts->getTLabel("dontmove", 26, kBannerText, texts->getFontName())) {
      label->setAnchorPoint(Vec2(0.5f, 0.5f));
      label->setPosition(middle + Vec2(0, 20));
      banner->addChild(label);
    }
    if (engine::Label* label = texts->getLabel("- SHUFFLE -", 40, kBannerText, kNumberFont)) {
      label->setAnchorPoint(Vec2(0.5f, 0.5f));
      label->setPosition(middle - Vec2(0, 20));
      banner->addChild(label);
    }
    addChild(banner, kTagShuffleBanner, kTagShuffleBanner);
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
  }

  scheduleOnce(
      [this](float) {
        deployEBlocks();
        // No arrangement or colouring gave the board a move; only its own
        // moves could change it, so the rival stops here.
        if (shuffleFoundE)
          rivalReady = true;
        else
          engine::log("puzzle: the rival's board has no move left; the rival stops");
      },
      BlocksManager::getInstance()->getSpeedMag(), "shuffleAllEBlock");
}

float Puzzle::getPlusWaitTime() const {
  return RivalRules::plusWaitTime(DataManager::getInstance()->getEnemyNumber(stageNumber));
}

void Puzzle::showCmb(bool rival) {
  if (BlocksManager::getInstance()->getClearState() > 0 || rival) return;
  if (cmb < 2 || cmb <= cmbMax) return;
  cmbMax = cmb;
  const int number = DataManager::getInstance()->getEnemyNumber(stageNumber);
  rivalWaitTime += RivalRules::plusWaitTime(number);

  char text[16];
  std::snprintf(text, sizeof text, "+%2.1f", RivalRules::plusWaitTimeText(number));
  TranslateManager* texts = TranslateManager::getInstance();
  if (engine::Label* label = texts->getLabel(text, 26, kBonusText, texts->getFontName())) {
    const Vec2 c = visibleCentre();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(c.x, c.y + 432);
    addChild(label, kTagCmbBonus, kTagCmbBonus);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(0, 30)),
                                              engine::RemoveSelf::create()));
  }
  if (engine::Node* timer = getChildByTag(kTagTimeLabel))
    timer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.5f), engine::ScaleTo::create(0, 1.0f)));
}
