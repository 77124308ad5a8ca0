// The rival's side of the play scene: its clock, its move, its reshuffle, and
// the time a player's cascade adds to its clock.
#include <cstdio>

#include "board/BlocksManager.h"
#include "board/PieceKinds.h"
#include "board/RivalRules.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

using engine::Vec2;

namespace {

const engine::Color3B kBonusText(235, 158, 131);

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
  rivalMove = move;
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
  // A move the board would not resolve would leave the rival waiting for a
  // settle that never comes; it tries again after its next wait instead.
  const bool playable =
      piece &&
      (play == RivalRules::Play::InPlace ||
       (target >= 0 && (play == RivalRules::Play::IntoEmpty || model->isMovingGrid(cell, target, true))));
  if (!playable) {
    engine::log("puzzle: the rival's move from %d (direction %d) cannot be played", cell, move.direction);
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
  const Vec2 c = Utils::visibleCentre();
  addShuffleBanner(Vec2(c.x - 220, c.y + 350), 0.35f);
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
      model->getSpeedMag(), "shuffleAllEBlock");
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
    const Vec2 c = Utils::visibleCentre();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(c.x, c.y + 432);
    addChild(label, kTagCmbBonus, kTagCmbBonus);
    label->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(0, 30)), engine::RemoveSelf::create()));
  }
  if (engine::Node* timer = getChildByTag(kTagTimeLabel))
    timer->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.5f), engine::ScaleTo::create(0, 1.0f)));
}
