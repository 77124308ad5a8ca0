/*
 * Draws one piece of a match board, the player's or the rival's, and turns touches into swaps,
 * refusals and item uses. touchBegan and touchMove read the selection and lock that BlocksManager
 * keeps for each board; an accepted swap goes through preMove, which updates the model before move
 * or putOn animates it and reports to the parent as PuzzleHost. Falls are queued step by step and
 * run as one sequence by startAction. A piece's cell is held in blockStruct.grid, in the node tag
 * and in the model, so a change to one usually needs the other two.
 */
#include "play/BlockBase.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "board/HintStruct.h"
#include "board/PieceKinds.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "play/PuzzleHost.h"

using engine::Animate;
using engine::Animation;
using engine::CallFunc;
using engine::DelayTime;
using engine::EventCustom;
using engine::FadeIn;
using engine::FadeOut;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::Place;
using engine::RemoveSelf;
using engine::Repeat;
using engine::RepeatForever;
using engine::ScaleTo;
using engine::Sequence;
using engine::Show;
using engine::Spawn;
using engine::Speed;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// Child tags on the parent, apart from the pieces' own tags. The effects below pass the same
// number as z order and as tag.
constexpr int kTagLock = 8374;
constexpr int kTagSparkle = 3915;
constexpr int kTagTrail = 3432;
constexpr int kTagItemButton = 3476;
constexpr int kTagItemKira = 3498;
constexpr int kTagBlast = 3505;
constexpr int kTagCoin = 3431;
constexpr int kTagCoinLabel = 3442;
// The largest unsigned 32-bit count: in effect endless, but a Repeat.
constexpr unsigned kEndless = UINT_MAX;
const char* const kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";

std::string beanFrame(int kind) {
  char name[32];
  // Two digits at least: kind 3 gives "bean_03.png", kind 63 "bean_63.png".
  std::snprintf(name, sizeof name, "bean_%02d.png", kind);
  return name;
}

std::string specialFrame(int kind, int frame) {
  char name[48];
  std::snprintf(name, sizeof name, "piece_special_%d_i_%d.png", kind, frame);
  return name;
}

// The picture a piece of this kind shows when it stands still.
std::string stillFrame(int kind) {
  return PieceKind::isSpecial(kind) ? specialFrame(kind, 0) : beanFrame(kind);
}

// The frames `pattern` % first..last, skipping (and logging) missing ones.
Animation* frameAnimation(const char* pattern, int first, int last, float delay) {
  std::vector<SpriteFrame*> frames;
  for (int n = first; n <= last; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name))
      frames.push_back(frame);
  }
  // With no frame at all the caller gets nullptr and has to do without the animation; a gap in the
  // numbering only shortens it.
  if (frames.empty()) return nullptr;
  return Animation::createWithSpriteFrames(frames, delay);
}

Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

BlocksManager* model() { return BlocksManager::getInstance(); }

}  // namespace

// ============================================================================
// Life of a piece
// ============================================================================

BlockBase::~BlockBase() {
  // Steps that were queued but never handed to startAction still carry the retain taken when they
  // were queued.
  for (FiniteTimeAction* action : moveActions) action->release();
  for (FiniteTimeAction* action : pendingDelays) action->release();
  // A piece dropped before it ever left a stage still holds its listeners.
  removeListeners();
}

bool BlockBase::initWithCell(const std::string& firstFrame, BlockStruct cell) {
  if (!initWithSpriteFrameName(firstFrame)) return false;
  setBlockStruct(cell);
  showLabel();
  return true;
}

void BlockBase::onEnter() {
  Sprite::onEnter();
  // The picture set at creation is a still one. Going through changeColor here starts a special's
  // loop, at the speed the model has now, and draws the overlay.
  changeColor(blockStruct.color);
}

void BlockBase::onExit() {
  const bool rival = isEnemy();
  PuzzleHost* puzzle = host();
  // Tracked actions that end by removing their piece never reach their last
  // step: their ends are owed now.
  std::map<int, int> owed;
  // The map is emptied before the host is called, so an end reported here cannot be reported again
  // by endTracked.
  owed.swap(trackedEnds);
  if (puzzle)
    for (const auto& [id, cell] : owed) puzzle->blockActionEnd(cell, rival);

  // A special that leaves the board during the clear bonus pays a coin.
  const int kind = blockStruct.color;
  Node* parent = getParent();
  // The parent must itself be running: the coin and the "+1" become its children, since this piece
  // is on its way out.
  if (!rival && model()->getClearState() == 2 && kind >= PieceKind::kColumnLine &&
      kind <= PieceKind::kColourBomb && parent && parent->isRunning()) {
    AudioManager::getInstance()->playSE("se/coin_puzzle_get.mp3", 1, false);
    if (puzzle) puzzle->incAndShowClearAddCoin();
    if (Sprite* coin = Sprite::createWithSpriteFrameName("puzzle_result_move_coin_0.png")) {
      coin->setPosition(getPosition());
      parent->addChild(coin, kTagCoin, kTagCoin);
      if (Animation* spin = frameAnimation("puzzle_result_move_coin_%d.png", 0, 3, 0.5f))
        coin->runAction(Repeat::create(Animate::create(spin), kEndless));
      // The coin rises 30 units in 2.5 s, rests 0.2 s and removes itself, which also ends its
      // endless spin.
      coin->runAction(
          Sequence::create(MoveBy::create(2.5f, Vec2(0, 30)), DelayTime::create(0.2f), RemoveSelf::create()));
    }
    if (engine::Label* plus =
            TranslateManager::getInstance()->getLabel("+1", 20, engine::Color3B(94, 75, 63), kNumberFont)) {
      plus->setPosition(getPositionX() + 30, getPositionY());
      plus->setAdditionalKerning(-2);
      parent->addChild(plus, kTagCoinLabel, kTagCoinLabel);
      plus->runAction(
          Sequence::create(MoveBy::create(2.5f, Vec2(0, 30)), DelayTime::create(0.2f), RemoveSelf::create()));
    }
  }

  // Block registers its listeners at creation and not on entering, so a piece put back on a stage
  // would hear no board events.
  removeListeners();
  Sprite::onExit();
}

// nullptr when the piece has no parent or the parent is not a PuzzleHost, so callers test the
// result before use.
PuzzleHost* BlockBase::host() const { return dynamic_cast<PuzzleHost*>(getParent()); }

BlockBase* BlockBase::pieceAt(int cell) {
  Node* parent = getParent();
  // Pieces are found by tag: with the player's base of 811, cell 12 is tag 823. The negative test
  // keeps a cell of -1, meaning none, from being looked up as tag 810.
  if (!parent || cell < 0) return nullptr;
  return dynamic_cast<BlockBase*>(parent->getChildByTag(getBaseTag() + cell));
}

// ============================================================================
// Drawing
// ============================================================================

void BlockBase::changeColor(int kind) {
  // Three cases: a special gets its frame loop, an ordinary kind gets a still picture, and kCross
  // changes neither picture nor loop but is still recorded as the kind below.
  if (PieceKind::isSpecial(kind)) {
    stopActionByTag(kActionLoop);
    std::vector<SpriteFrame*> frames;
    // Up to 56 frames are tried by name, and those that a kind lacks are left out.
    for (int n = 0; n < 56; ++n)
      if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(specialFrame(kind, n)))
        frames.push_back(frame);
    if (!frames.empty()) {
      Animation* animation =
          Animation::createWithSpriteFrames(frames, kind == PieceKind::kBomb ? 0.07f : 0.08f);
      // The speed is read once, when the loop is made; a later change of the model's speed does
      // not reach a loop already running.
      auto* loop = Speed::create(Repeat::create(Animate::create(animation), kEndless), model()->getSpeed());
      loop->setTag(kActionLoop);
      runAction(loop);
    }
  } else if (kind != PieceKind::kCross) {
    // A plain picture holds only once no special's loop draws over it.
    stopActionByTag(kActionLoop);
    setSpriteFrame(beanFrame(kind));
  }
  blockStruct.color = kind;
  showChain();
}

void BlockBase::showChain() {
  // The old overlay goes first, so repeated calls replace it instead of stacking, and a stage
  // below 1 ends with none. A frozen cell at stage 2 shows "on_frozen_2.png"; types other than
  // frozen and jelly use the chain pictures.
  removeChildByTag(kTagOverlay);
  if (blockStruct.stage < 1) return;
  const char* pattern = blockStruct.type == Overlay::kFrozen  ? "on_frozen_%d.png"
                        : blockStruct.type == Overlay::kJelly ? "on_jelly_%d.png"
                                                              : "on_chain_%d.png";
  char name[32];
  std::snprintf(name, sizeof name, pattern, blockStruct.stage);
  Sprite* overlay = Sprite::createWithSpriteFrameName(name);
  if (!overlay) return;
  overlay->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(overlay, kTagOverlay, kTagOverlay);
}

void BlockBase::removeChain() {
  // Takes off one layer: stage 2 becomes 1 and is redrawn, stage 1 becomes 0 and clears the type
  // too. The type has to go with the last layer because canMove refuses a piece whose type is
  // above 0.
  blockStruct.stage -= 1;
  if (blockStruct.stage <= 0) blockStruct.type = Overlay::kNone;
  showChain();
}

// changeColorBoost tints its blast with this; the white default leaves a picture's own colours
// unchanged.
engine::Color3B BlockBase::getBeanColor(int kind) {
  switch (kind) {
    case 0:
      return {248, 61, 4};
    case 1:
      return {114, 202, 238};
    case 2:
      return {241, 153, 13};
    case 3:
      return {109, 190, 29};
    case 4:
      return {171, 88, 193};
    case 5:
      return {243, 203, 64};
    case 6:
      return {255, 195, 131};
    case 7:
      return {255, 197, 189};
    case 9:
      return {124, 98, 81};
    case 63:
      return {241, 222, 186};
    default:
      return {255, 255, 255};
  }
}

void BlockBase::light() {
  // Lays an additive copy of the still picture over the piece to brighten it. Nothing checks for
  // an existing glow, so each call needs its own removeOneGlow.
  Sprite* glow = Sprite::createWithSpriteFrameName(stillFrame(blockStruct.color));
  if (!glow) return;
  glow->setScale(getScale());
  glow->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
  addChild(glow, kTagGlow, kTagGlow);
}

void BlockBase::removeOneGlow() { removeChildByTag(kTagGlow); }

void BlockBase::visibleSelectedMark(bool show) {
  if (!show) {
    removeChildByTag(kTagMark);
    return;
  }
  // A mark already shown is kept, so asking twice neither doubles it nor restarts its blinking.
  if (getChildByTag(kTagMark)) return;
  Sprite* mark = Sprite::createWithSpriteFrameName("bean_position.png");
  if (!mark) return;
  mark->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  mark->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.5f), FadeIn::create(0.5f))));
  addChild(mark, kTagMark, kTagMark);
}

// Changes the tag alone. blockStruct.grid and the model keep their values, so the caller has to
// keep those in step.
void BlockBase::changeTag(int grid) { setTag(getBaseTag() + grid); }

// ============================================================================
// Input
// ============================================================================
//
// Every read and write of the touch state goes to this piece's own board, so
// that the rival's moves (which run the same operations) never touch the
// player's selection, drag, lock or armed item.

void BlockBase::touchBegan(const Vec2& point) {
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const int g = blockStruct.grid;
  const int kind = blockStruct.color;
  const int stage = blockStruct.stage;

  // An armed item takes the whole tap, and no selection or swap follows. Items 0 and 1 accept
  // ordinary pieces and obstacles, item 2 accepts kinds up to kCollectible without an overlay, and
  // item 3 has its own two-tap course. A tap on a piece that items 0 to 2 do not accept cancels
  // the item.
  if (const int item = board->getUseItem(rival); item >= 0) {
    PuzzleHost* puzzle = host();
    if (!puzzle) return;
    const auto tag = static_cast<kTag>(getBaseTag());
    if (item == 0 && (kind < PieceKind::kColumnLine || PieceKind::isObstacle(kind))) {
      puzzle->useItem0(g, tag);
    } else if (item == 1 && (kind < PieceKind::kColumnLine || PieceKind::isObstacle(kind))) {
      puzzle->useItem1(g, tag);
    } else if (item == 2 && kind <= PieceKind::kCollectible && stage == 0) {
      puzzle->useItem2(g, tag);
    } else if (item == 3) {
      useItem3();
    } else {
      puzzle->cancelUseItem();
    }
    return;
  }

  if (PieceKind::isObstacle(kind) || stage >= 1) {
    errorBlock(-1);
    return;
  }
  visibleSelectedMark(false);
  const int began = board->getBeganGrid(rival);
  // With -1, nothing is selected yet: this tap only selects the piece and waits for the second
  // one.
  if (began == -1) {
    board->setBeganGrid(g, rival);
    visibleSelectedMark(true);
    return;
  }
  // The move grid is set to this cell just before the test, so canMove is told to ignore it;
  // otherwise it would refuse every second tap.
  board->setMoveGrid(g, rival);
  if (canMove(true) && FrameManager::getInstance()->canMoveStopBar(began, g)) {
    touchMove(point);
    return;
  }
  if (began == g && PieceKind::isSpecial(kind) && kind != PieceKind::kColourBomb) {
    // A second tap sets a line piece, airplane or bomb off where it stands.
    chargeMove();
    // The -1 stands for no second cell, as the piece goes off without a swap. A colour bomb is
    // excluded above, so tapping it twice just selects it again.
    if (PuzzleHost* puzzle = host()) puzzle->removeBlocks(g, -1, static_cast<kTag>(getBaseTag()));
    board->setBeganGrid(-1, rival);
    board->setMoveGrid(-1, rival);
    return;
  }
  // The tap was no valid swap, so the selection moves here. The event clears the marks of all
  // listening player pieces, this one included, and therefore has to come before the new mark is
  // set.
  if (!rival) events()->dispatchCustomEvent("invisibleSelectedMark");
  visibleSelectedMark(true);
  board->setBeganGrid(g, rival);
  board->setMoveGrid(-1, rival);
}

// Tells whether the selected piece may swap with this one. With ignoreMoveGrid false, a cell that
// is already the move target is refused too, so a drag resting on one piece is not handled over
// and over.
bool BlockBase::canMove(bool ignoreMoveGrid) {
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const int g = blockStruct.grid;
  const int began = board->getBeganGrid(rival);
  if (board->getLockGrid(rival)) return false;
  // Nothing selected, or this very piece. The test has to precede getBlock, which would otherwise
  // be asked for cell -1.
  if (began == -1 || began == g) return false;
  if (!ignoreMoveGrid && board->getMoveGrid(rival) == g) return false;
  const BlockStruct selected = board->getBlock(began, rival);
  // A special and a kMoon piece never swap, whichever of the two was selected first; hence the
  // mirrored test on the next line.
  if (board->isSpBlock(blockStruct) && selected.color == PieceKind::kMoon) return false;
  if (board->isSpBlock(selected) && blockStruct.color == PieceKind::kMoon) return false;
  if (selected.type > 0 || blockStruct.type > 0) return false;
  return !board->inValidGrid(began, g);
}

void BlockBase::touchMove(const Vec2& point) {
  BlocksManager* board = model();
  const bool movable = board->canMoveBlock(blockStruct);
  // While item 3 is armed, a drag leads to the free swap and never to an ordinary one.
  if (board->getUseItem(isEnemy()) == 3) {
    if (canMove(false) && movable) afterUseItem3();
    return;
  }
  if (canMove(true) && movable)
    touchMove2(point);
  else if (!movable)
    errorBlock(-1);
}

void BlockBase::touchMove2(const Vec2& point) {
  if (!getBoundingBox().containsPoint(point)) return;
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const int g = blockStruct.grid;
  const int began = board->getBeganGrid(rival);
  // The lock is set before anything is animated: canMove answers false from here on, so a drag
  // that goes on cannot start a second swap.
  board->setLockGrid(true, rival);
  board->setMoveGrid(g, rival);
  // Three outcomes: a move the model accepts is carried out; one that a stop bar blocks makes the
  // selected piece bump towards this cell; any other sends both pieces across and back.
  if (board->isMovingGrid(began, g, rival)) {
    preMove(began, g);
  } else if (!FrameManager::getInstance()->canMoveStopBar(began, g)) {
    if (BlockBase* selected = pieceAt(began)) selected->errorBlock(g);
  } else {
    doNotMove(began, false);
    if (rival) {
      if (BlockBase* selected = pieceAt(began)) selected->doNotMove(g, true);
    } else {
      // The event carries a pointer to this local vector, so a handler may read it during the
      // dispatch but must not keep it. The piece standing on the first cell answers by going to
      // the second.
      std::vector<int> cells{began, g};
      events()->dispatchCustomEvent("doNotMoveFrom", &cells);
      if (PuzzleHost* puzzle = host()) puzzle->lock(10);
    }
  }
}

void BlockBase::emptyTouchMove(int cell) {
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const int g = blockStruct.grid;
  board->setLockGrid(true, rival);
  board->setMoveGrid(cell, rival);
  // The target cell has no piece, so this one moves alone. preMove gets its own cell first and
  // therefore finds it as the leader, which makes the partner's half of the swap drop out.
  if (board->isMovingGrid(g, cell, rival)) {
    preMove(g, cell);
  } else if (FrameManager::getInstance()->canMoveStopBar(g, cell)) {
    if (rival) {
      // The rival's piece goes and returns by itself: the board-wide event
      // and the touch lock belong to the player.
      doNotMove(cell, true);
    } else {
      const int began = board->getBeganGrid();
      doNotMove(began, false);
      std::vector<int> cells{began, cell};
      events()->dispatchCustomEvent("doNotMoveFrom", &cells);
      if (PuzzleHost* puzzle = host()) puzzle->lock(10);
    }
  } else {
    errorBlock(-1);
  }
}

void BlockBase::preMove(int a, int b) {
  // The leader is looked up before any tag changes: once this piece has moved to a, both carry the
  // same tag for a moment and the lookup would be ambiguous.
  BlockBase* leader = pieceAt(a);
  if (!leader) return;
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const bool apart = leader->blockStruct.grid != blockStruct.grid;
  // The player's move is in flight from now on: no second touch may start
  // another one before the play scene resolves it.
  if (!rival)
    if (PuzzleHost* puzzle = host()) puzzle->lock(10);
  // Two specials do not trade places: the selected one slides onto the other and the model is left
  // unchanged, so that removeBlocks can resolve the pair. Under item 3 they swap like any other
  // pieces.
  if (apart && leader->blockStruct.color >= PieceKind::kColumnLine &&
      blockStruct.color >= PieceKind::kColumnLine && board->getUseItem(rival) != 3) {
    leader->putOn(b);
    return;
  }
  // The model changes first; the animations only catch up with it. With a = 4 and b = 5, this
  // piece goes to 4 and the leader to 5.
  board->changeGrid(a, b, rival);
  if (apart) move(a, false);
  leader->move(b, true);
}

void BlockBase::chargeMove() {
  // The rival's moves cost nothing here. For the player, 12 turns left become 11 and the display
  // is told.
  if (isEnemy()) return;
  PuzzleHost* puzzle = host();
  if (!puzzle) return;
  puzzle->setCurrentTurn(puzzle->getCurrentTurn() - 1);
  puzzle->showCurrentTurn(false);
}

// ============================================================================
// Swap animations
// ============================================================================

void BlockBase::move(int cell, bool leader) {
  const int old = blockStruct.grid;
  const int oldTag = getTag();
  const float s = getBaseScale();
  // The new cell counts at once, though the picture needs 0.05 s to get there. The old cell is
  // kept for the callback, which reports both.
  blockStruct.grid = cell;
  if (leader) {
    setLocalZOrder(kRaisedZ);
    startBlink(cell);
    setScale(s * 1.1f);
  }
  auto* motion = Sequence::create(
      MoveTo::create(0.05f, toVec(model()->getPosition(cell, isEnemy()))),
      CallFunc::create([this, s] { setScale(s); }), CallFunc::create([this, old, oldTag, cell, leader] {
        PuzzleHost* puzzle = host();
        // Both pieces of a swap run this callback, but only the leader charges and reports, so a
        // swap costs one turn and is resolved once. An armed item makes the swap free.
        if (leader) {
          if (!isEnemy() && model()->getUseItem() < 0) chargeMove();
          if (puzzle) puzzle->removeBlocks(old, cell, static_cast<kTag>(getBaseTag()));
        }
        setLocalZOrder(oldTag);
        removeOneGlow();
        if (isEnemy() || !getParent()) return;
        // The item-3 hand goes with its sound once the swap has landed.
        std::vector<Node*> hands;
        getParent()->enumerateChildren("hand", [&](Node* hand) {
          hands.push_back(hand);
          return false;
        });
        for (Node* hand : hands)
          hand->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                             AudioManager::getInstance()->playSE("se/item_3.mp3", 1, false);
                                           }),
                                           RemoveSelf::create()));
        if (puzzle) puzzle->deleteFilter();
      }));
  // Two moves running together would pull the sprite to different places, so the earlier one is
  // stopped first.
  stopActionByTag(kActionMove);
  motion->setTag(kActionMove);
  runAction(motion);
  setTag(getBaseTag() + cell);
  visibleSelectedMark(false);
}

// Slides a special onto another one. Its grid, its tag and the model all stay as they were; the
// host gets both cells once the piece has landed.
void BlockBase::putOn(int cell) {
  const int own = blockStruct.grid;
  const int ownTag = getTag();
  const float s = getBaseScale();
  light();
  auto* motion = Sequence::create(MoveTo::create(0.05f, toVec(model()->getPosition(cell, isEnemy()))),
                                  CallFunc::create([this, s] { setScale(s); }),
                                  CallFunc::create([this, own, ownTag, cell] {
                                    chargeMove();
                                    if (PuzzleHost* puzzle = host())
                                      puzzle->removeBlocks(own, cell, static_cast<kTag>(getBaseTag()));
                                    setLocalZOrder(ownTag);
                                    removeOneGlow();
                                  }));
  stopActionByTag(kActionMove);
  motion->setTag(kActionMove);
  runAction(motion);
  visibleSelectedMark(false);
}

void BlockBase::doNotMove(int cell, bool leader) {
  // A refused swap: the piece goes to the cell in 0.1 s and back to this point in 0.05 s. Grid,
  // tag and model do not change.
  const Vec2 start = getPosition();
  const int z0 = getLocalZOrder();
  const float s = getBaseScale();
  const bool rival = isEnemy();
  if (leader) {
    startBlink(cell);
    setLocalZOrder(kRaisedZ);
    setScale(s * 1.1f);
    if (!rival) {
      // The leader drops the player's selection at once, without waiting for the return trip, so
      // the next tap starts afresh.
      model()->setBeganGrid(-1);
      model()->setMoveGrid(-1);
      visibleSelectedMark(false);
    }
  }
  auto* motion = Sequence::create(MoveTo::create(0.1f, toVec(model()->getPosition(cell, rival))),
                                  MoveTo::create(0.05f, start), CallFunc::create([this, s] { setScale(s); }),
                                  CallFunc::create([this, z0, rival] {
                                    setLocalZOrder(z0);
                                    removeOneGlow();
                                    // Only the player's refusals hold the touch lock.
                                    if (!rival && getParent()) getParent()->removeChildByTag(kTagLock);
                                  }));
  stopActionByTag(kActionMove);
  motion->setTag(kActionMove);
  runAction(motion);
}

void BlockBase::errorBlock(int cell) {
  const float s = getBaseScale();
  const Vec2 home = toVec(model()->getPosition(blockStruct.grid, isEnemy()));
  // Scale and position are put back first, so that a bump cut short by this one leaves no offset
  // behind.
  setScale(s);
  setPosition(home);
  FiniteTimeAction* bump = nullptr;
  if (cell < 0) {
    // These two kinds are nudged 10 units to the right and back; the others swell to 110 % and
    // shrink again.
    if (blockStruct.color == 111 || blockStruct.color == 112)
      bump = Sequence::create(MoveTo::create(0.1f, home + Vec2(10, 0)), MoveTo::create(0.1f, home));
    else
      bump = Sequence::create(ScaleTo::create(0.1f, s * 1.1f), ScaleTo::create(0.1f, s));
  } else {
    // Neighbours: right, left, up, down.
    const std::vector<int> n = model()->getGridNo(blockStruct.grid, true);
    // Right is the default and serves for n[0] as well as for a cell that is no neighbour. A cell
    // equal to n[3] gives a push of (0, -10).
    Vec2 push(10, 0);
    if (cell == n[2])
      push = Vec2(0, 10);
    else if (cell == n[3])
      push = Vec2(0, -10);
    else if (cell == n[1])
      push = Vec2(-10, 0);
    bump = Sequence::create(MoveTo::create(0.1f, home + push), MoveTo::create(0.1f, home));
  }
  stopActionByTag(kActionBump);
  bump->setTag(kActionBump);
  runAction(bump);
}

void BlockBase::startBlink(int cell) {
  light();
  Node* parent = getParent();
  if (!parent) return;
  const bool rival = isEnemy();
  // move has already stored the new cell in blockStruct, but the sprite still stands at the old
  // one, so the direction comes from its position.
  const Vec2 here = getPosition();
  const Vec2 target = toVec(model()->getPosition(cell, rival));
  const engine::Size size = getContentSize();
  // The point on the edge between the two cells.
  Vec2 offset;
  bool vertical = false;
  if (here.x != target.x) {
    offset = Vec2(here.x < target.x ? size.width / 2 : -size.width / 2, 0);
  } else {
    vertical = true;
    offset = Vec2(0, here.y < target.y ? size.height / 2 : -size.height / 2);
  }
  // The content size is unscaled while the rival's board is drawn smaller: half of an 80-unit
  // width is 40, which becomes 14 here.
  if (rival) offset = offset * 0.35f;
  const Vec2 at = here + offset;
  const float speed = model()->getSpeed();

  if (Sprite* sparkle = Sprite::createWithSpriteFrameName("kira_00.png")) {
    sparkle->setPosition(at);
    if (rival) sparkle->setScale(0.35f);
    parent->addChild(sparkle, kTagSparkle, kTagSparkle);
    // The animation sequence is what removes the sparkle, so without frames it has to be taken
    // away directly.
    if (Animation* frames = frameAnimation("kira_%02d.png", 0, 6, 0.1f))
      sparkle->runAction(
          Speed::create(Sequence::create(Animate::create(frames), RemoveSelf::create()), speed));
    else
      sparkle->removeFromParent();
  }
  if (!rival) AudioManager::getInstance()->playSE("se/puzzle_move.mp3", 1, false);
  if (Sprite* trail = Sprite::createWithSpriteFrameName("piece_move_0.png")) {
    trail->setPosition(at);
    if (vertical) trail->setRotation(90);
    trail->setScale(getBaseScale());
    parent->addChild(trail, kTagTrail, kTagTrail);
    trail->runAction(Speed::create(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()), speed));
  }
}

// ============================================================================
// Item 3: the free swap
// ============================================================================

void BlockBase::useItem3() {
  // The first tap picks a piece and the second names the neighbour to swap with. Obstacles and
  // overlaid pieces are ignored in both, and the item stays armed.
  if (PieceKind::isObstacle(blockStruct.color) || blockStruct.stage > 0) return;
  BlocksManager* board = model();
  const int g = blockStruct.grid;
  events()->dispatchCustomEvent("cardUnBlink");
  events()->dispatchCustomEvent("removeHint");
  const int began = board->getBeganGrid();
  if (began != -1) {
    // A second tap on a piece that cannot take the swap does nothing and leaves the first choice
    // standing.
    if (canMove(true) && FrameManager::getInstance()->canMoveStopBar(began, g)) afterUseItem3();
    return;
  }
  // Resets the z order of all player pieces, this one included, so it must come before the raising
  // below.
  events()->dispatchCustomEvent("returnZorder");
  board->setBeganGrid(g);
  PuzzleHost* puzzle = host();
  if (puzzle) puzzle->showFilter();
  // Lift the neighbours the free swap may take above the filter.
  const std::vector<int> n = board->getGridNo(g, true);
  // Only neighbours that exist, have no stop bar in between, are no obstacle and carry no overlay
  // are raised, so what stands out matches what can be chosen.
  for (int i = 0; i < 4; ++i) {
    if (n[i] < 0 || !FrameManager::getInstance()->canMoveStopBar(g, n[i])) continue;
    BlockBase* neighbour = pieceAt(n[i]);
    if (neighbour && !PieceKind::isObstacle(neighbour->blockStruct.color) &&
        neighbour->blockStruct.stage == 0)
      neighbour->setLocalZOrder(kRaisedZ);
  }
  setLocalZOrder(kRaisedZ);
  visibleSelectedMark(true);
  if (Node* parent = getParent()) {
    const int button = kTagItemButton + board->getUseItem();
    if (Node* item = parent->getChildByTag(button)) item->setLocalZOrder(button);
    parent->removeChildByTag(kTagItemKira);
  }
}

void BlockBase::afterUseItem3() {
  BlocksManager* board = model();
  // This piece is the second one, the target; the first is the one selected earlier. Without it or
  // the host nothing is locked and no item is spent.
  BlockBase* first = pieceAt(board->getBeganGrid());
  PuzzleHost* puzzle = host();
  if (!first || !puzzle) return;
  board->setLockGrid(true);
  puzzle->lock(10);

  // The swap itself, once the hand has pointed.
  engine::WeakRef<BlockBase> second(this);
  auto swap = [second] {
    BlockBase* target = second.get();
    if (!target) return;
    BlocksManager* board = model();
    const int cell = target->blockStruct.grid;
    board->setMoveGrid(cell);
    target->preMove(board->getBeganGrid(), cell);
    if (PuzzleHost* puzzle = target->host()) puzzle->deleteFilter();
    // Cleared after preMove, which needs the selected cell as its first argument. The selection
    // has to be gone before the next tap, or that would count as a second one.
    board->setMoveGrid(-1);
    board->setBeganGrid(-1);
    events()->dispatchCustomEvent("returnZorder");
  };

  first->runAction(Sequence::create(DelayTime::create(0.5f),
                                    CallFunc::create([first] { first->visibleSelectedMark(false); }),
                                    DelayTime::create(0.5f)));
  if (Sprite* hand = Sprite::createWithSpriteFrameName("item_3_ani_0.png")) {
    hand->setName("hand");
    hand->setPosition(80, 140);
    hand->setGlobalZOrder(1);
    first->addChild(hand);
    // The steps add up to 0.3 + 0.2 + 0.1 + 0.5 = 1.1 s before the swap, the same wait the branch
    // without a hand uses.
    hand->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f), ScaleTo::create(0.2f, 1.0f),
                                     CallFunc::create([hand] { hand->setSpriteFrame("item_3_ani_1.png"); }),
                                     DelayTime::create(0.1f),
                                     CallFunc::create([hand] { hand->setSpriteFrame("item_3_ani_0.png"); }),
                                     DelayTime::create(0.5f), CallFunc::create(swap)));
  } else {
    // Without its picture the hand is skipped, not the swap.
    first->runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create(swap)));
  }
  // The item is spent when the hand appears, not when the swap lands.
  DataManager::getInstance()->subItemNum(3, 1);
  puzzle->showItemBtn(3);
}

// ============================================================================
// Falls and warps
// ============================================================================

void BlockBase::addMoveAction(int cell) {
  // Updates the model and then queues the step. The order matters, since queueMove overwrites the
  // grid that the model needs as the starting cell. Where the model has already been changed,
  // queueMove is called alone.
  model()->changeGrid(blockStruct.grid, cell, isEnemy());
  queueMove(cell);
}

void BlockBase::queueMove(int cell) {
  BlocksManager* board = model();
  const bool rival = isEnemy();
  moveActionCount += 1;
  // Read while blockStruct.grid is still the cell being left; after the next line the exit of that
  // warp could no longer be found.
  const int warpExit = FrameManager::getInstance()->getWarp(blockStruct.grid);
  blockStruct.grid = cell;
  setTag(getBaseTag() + cell);
  // Delays asked for since the last step come before this one. The pointers change lists together
  // with their retain, so nothing is retained or released here.
  moveActions.insert(moveActions.end(), pendingDelays.begin(), pendingDelays.end());
  pendingDelays.clear();

  const Vec2 to = toVec(board->getPosition(cell, rival));
  auto keep = [this](FiniteTimeAction* action) {
    // Holds the action until startAction or the destructor releases it.
    action->retain();
    moveActions.push_back(action);
  };
  if (cell == warpExit) {
    // Out of a warp: the piece shows up one cell above the exit and drops in.
    keep(Place::create(Vec2(to.x, to.y + 75 * getBaseScale())));
  }
  keep(MoveTo::create(0.05f, to));
}

void BlockBase::addDelay(float seconds) {
  // The wait is set aside and not queued at once: it belongs to the next queueMove, and
  // startAction discards it if no move follows.
  FiniteTimeAction* wait = DelayTime::create(seconds);
  wait->retain();
  pendingDelays.push_back(wait);
}

// Calls add up: 0.1 and 0.2 make a wait of 0.3 s before the first step, until startAction sets it
// back to 0.
void BlockBase::setSpawnDelay(float seconds) { spawnDelay += seconds; }

void BlockBase::addCallAction(FiniteTimeAction* action) {
  if (!action) return;
  // Placed after the steps queued so far. It does not count as a move, so a queue holding only
  // such actions is discarded by startAction without running.
  action->retain();
  moveActions.push_back(action);
}

void BlockBase::startAction() {
  // Everything queued becomes one sequence: the spawn delay, the steps in order, then the landing.
  // Three plain steps take 0.15 s between the two.
  if (moveActionCount > 0) {
    const float s = getBaseScale();
    const float k = getScale();
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(spawnDelay));
    steps.insert(steps.end(), moveActions.begin(), moveActions.end());
    // The landing: squash to 80 % while sinking a fifth of a cell, spring back.
    steps.push_back(
        Spawn::create(ScaleTo::create(0.1f, s, 0.8f * s), MoveBy::create(0.1f, Vec2(0, -0.2f * 75 * k))));
    // Gives back exactly what the sinking took, 15 units at scale 1, so the piece ends on its
    // cell. The scale returns at once while the rise takes 0.1 s.
    steps.push_back(Spawn::create(ScaleTo::create(0, s, s), MoveBy::create(0.1f, Vec2(0, 0.2f * 75 * k))));
    runSpeedAction(Sequence::create(steps), true);
  }
  // Released only after the sequence has been built and started from them. The resets that follow
  // leave the piece ready for its next fall.
  for (FiniteTimeAction* action : moveActions) action->release();
  for (FiniteTimeAction* action : pendingDelays) action->release();
  moveActions.clear();
  pendingDelays.clear();
  spawnDelay = 0;
  moveActionCount = 0;
}

void BlockBase::down(int a, int b) {
  // The bookkeeping of a fall without any animation: model, grid and tag change together, while
  // the sprite stays where it is.
  model()->changeGrid(a, b, isEnemy());
  blockStruct.grid = b;
  setTag(getBaseTag() + b);
}

void BlockBase::warp(int cell) {
  BlocksManager* board = model();
  const bool rival = isEnemy();
  const Vec2 from = toVec(board->getPosition(blockStruct.grid, rival));
  const Vec2 to = toVec(board->getPosition(cell, rival));
  // The model is not changed here, so the caller has to see to that. Both positions were worked
  // out before, while the grid still named the old cell.
  blockStruct.grid = cell;
  setTag(getBaseTag() + cell);
  const float scale = getScale();
  const float half = getContentSize().height * getScaleY() / 2;
  // The piece shrinks while sinking half its height, is placed half its height above the target,
  // and grows back to its earlier scale while dropping in: 0.1 s in all.
  auto* jump = Sequence::create(
      Spawn::create(ScaleTo::create(0.05f, 0.1f), MoveTo::create(0.05f, from - Vec2(0, half))),
      Place::create(to + Vec2(0, half)),
      Spawn::create(ScaleTo::create(0.05f, scale), MoveTo::create(0.05f, to)));
  stopActionByTag(kActionWarp);
  jump->setTag(kActionWarp);
  runAction(jump);
}

// ============================================================================
// Tracked actions
// ============================================================================

void BlockBase::runSpeedAction(FiniteTimeAction* action, bool track) {
  if (!action) return;
  FiniteTimeAction* body = action;
  if (track) {
    // The start is reported only to a scene that can hear the end as well.
    if (PuzzleHost* puzzle = host()) {
      // Each tracked run gets its own number, because several may be under way for one piece. The
      // cell is stored with it, so start and end name the same cell even if the piece has moved on
      // meanwhile.
      const int id = ++trackedSerial;
      const int cell = blockStruct.grid;
      trackedEnds[id] = cell;
      puzzle->blockActionStart(cell, isEnemy());
      body = Sequence::create(action, CallFunc::create([this, id] { endTracked(id); }));
    }
  }
  auto* speed = Speed::create(body, model()->getSpeed());
  // Earlier actions with this tag are not stopped: a tracked one cut short would never reach the
  // step that reports its end.
  speed->setTag(kActionSpeed);
  runAction(speed);
}

void BlockBase::endTracked(int id) {
  auto owed = trackedEnds.find(id);
  // No entry means that onExit has already reported this end. The entry is erased before the host
  // is called, so a call that comes back here finds nothing to report twice.
  if (owed == trackedEnds.end()) return;
  const int cell = owed->second;
  trackedEnds.erase(owed);
  if (PuzzleHost* puzzle = host()) puzzle->blockActionEnd(cell, isEnemy());
}

// ============================================================================
// Boost transformation
// ============================================================================

void BlockBase::changeColorBoost(int kind) {
  Node* parent = getParent();
  const Vec2 at = getPosition();
  const float speed = model()->getSpeed();
  // Starts three timed effects side by side: a blast under the model's speed, and the piece's own
  // change and a late flash at normal speed.
  AudioManager::getInstance()->playSE("se/puzzle_item_start.mp3", 1, false);
  setLocalZOrder(kRaisedZ);

  if (parent) {
    if (Sprite* blast = Sprite::createWithSpriteFrameName("blast_00.png")) {
      blast->setPosition(at);
      // Still the old kind's colour, since changeColor runs only later.
      blast->setColor(getBeanColor(blockStruct.color));
      blast->setVisible(false);
      parent->addChild(blast, kTagBlast, kTagBlast);
      Animation* frames = frameAnimation("blast_%02d.png", 0, 5, 0.1f);
      blast->runAction(
          Speed::create(Sequence::create(DelayTime::create(1.2f), Show::create(),
                                         frames ? Animate::create(frames) : nullptr, RemoveSelf::create()),
                        speed));
    }
  }

  light();
  // The kind changes after 1.0 + 0.3 = 1.3 s, when the piece has shrunk to a tenth, so the switch
  // of pictures is hardly seen. It then overshoots to 1.2 and settles at 1.0 after 1.7 s.
  runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.3f, 0.1f),
                             CallFunc::create([this, kind] {
                               removeOneGlow();
                               changeColor(kind);
                             }),
                             ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.1f, 1.0f)));

  if (parent) {
    if (Sprite* flash = Sprite::createWithSpriteFrameName("out_00.png")) {
      flash->setPosition(at);
      flash->setVisible(false);
      parent->addChild(flash, kTagBlast, kTagBlast);
      // Shows at 1.8 s, just after the piece has settled, and is gone at 2.6 s.
      flash->runAction(Sequence::create(DelayTime::create(1.8f), Show::create(), DelayTime::create(0.3f),
                                        FadeOut::create(0.5f), RemoveSelf::create()));
    }
  }
}

// ============================================================================
// Board-wide events (player pieces only)
// ============================================================================

void BlockBase::registerListeners() {
  // The handlers capture this as a bare pointer, so the listeners must be removed before the piece
  // dies. They are kept in a list for removeListeners, which both onExit and the destructor call.
  engine::EventDispatcher* dispatcher = events();
  auto listen = [&](const char* name, std::function<void(EventCustom*)> handler) {
    listeners.push_back(dispatcher->addCustomEventListener(name, std::move(handler)));
  };
  listen("doNotMoveFrom", [this](EventCustom* event) {
    const auto* cells = static_cast<const std::vector<int>*>(event->getUserData());
    if (cells && cells->size() >= 2 && (*cells)[0] == blockStruct.grid) doNotMove((*cells)[1], true);
  });
  listen("invisibleSelectedMark", [this](EventCustom*) { visibleSelectedMark(false); });
  // At rest a player's piece has its tag as z order: cell 12 lies at 811 + 12 = 823.
  listen("returnZorder", [this](EventCustom*) { setLocalZOrder(getTag()); });
  // Raises the pieces that touchBegan accepts for items 0 and 1; the event after it does the same
  // for item 2.
  listen("targetNomalPlusGrid", [this](EventCustom*) {
    if (blockStruct.color < PieceKind::kColumnLine || PieceKind::isObstacle(blockStruct.color))
      setLocalZOrder(kRaisedZ);
  });
  listen("targetNomalGrid", [this](EventCustom*) {
    if (blockStruct.color <= PieceKind::kCollectible && blockStruct.stage == 0) setLocalZOrder(kRaisedZ);
  });
  listen("cardBlink", [this](EventCustom* event) {
    const auto* hint = static_cast<const HintStruct*>(event->getUserData());
    if (!hint) return;
    const int g = blockStruct.grid;
    const bool named =
        hint->grid == g || std::find(hint->grids.begin(), hint->grids.end(), g) != hint->grids.end();
    if (!named) return;
    // A new hint replaces a blink that is still running instead of adding a second one. One round
    // lasts 1.4 s: a pause of 1.0 s and two swellings of 0.2 s.
    stopActionByTag(kActionBlink);
    auto* blink = RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0, 1.0f),
                         ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0, 1.0f)));
    blink->setTag(kActionBlink);
    runAction(blink);
  });
  listen("cardUnBlink", [this](EventCustom*) {
    stopActionByTag(kActionBlink);
    // The blink may be stopped halfway through a swelling, so the scale is put back to 1.0, the
    // player board's own.
    setScale(1.0f);
  });
  listen("forceRemove", [this](EventCustom*) { removeFromParent(); });
}

void BlockBase::removeListeners() {
  // After onExit the list is empty, so the destructor's call ends here.
  if (listeners.empty()) return;
  // Without a director there is no dispatcher to unregister from, and the pointers are simply
  // dropped.
  if (engine::Director* director = engine::Director::peekInstance())
    for (engine::EventListenerCustom* listener : listeners)
      director->getEventDispatcher()->removeEventListener(listener);
  listeners.clear();
}
