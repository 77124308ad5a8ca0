// The play scene's in-stage items: a tap on an item button arms the item
// (the filter darkens the scene and lifts what the item can take), a tap on
// a piece uses it. Item 0 removes one piece, item 1 clears its row and
// column, item 2 removes every piece of its colour; item 3's free swap is
// carried out by the pieces. A use costs one from the stock and no move.

#include <functional>
#include <string>
#include <vector>

#include "board/BlocksManager.h"
#include "board/PieceKinds.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/spine/SkeletonNode.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"
#include "ui/Header.h"

using engine::Vec2;

namespace {

// Both numbers serve as tag and as z-order in addChild, so the wand at 3917 is drawn in front of
// the falling marks at 3916. Several marks can carry 3916 at once, so a lookup by this tag can't
// tell them apart; each effect node removes itself at the end of its own action.
constexpr int kTagItemEffect = 3916;  // items 0 and 1, item 2's falling marks
constexpr int kTagItemTarget = 3917;  // item 2 on the tapped piece

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// Frames `first`..`last` of a numbered pattern; without them the effect
// still takes its time.
engine::FiniteTimeAction* animate(const char* pattern, int first, int last, float delay) {
  const std::vector<engine::SpriteFrame*>& list =
      engine::SpriteFrameCache::getInstance().getSpriteFrameSequence(pattern, first, last);
  // The fallback delay equals the length of the animation, so whatever follows in a sequence keeps
  // its timing: frames 0 to 9 at 0.05 s give 10 * 0.05 = 0.5 s with or without pictures.
  if (list.empty()) return engine::DelayTime::create(delay * static_cast<float>(last - first + 1));
  return engine::Animate::create(engine::Animation::createWithSpriteFrames(list, delay));
}

// The speed is read once, when the action is built; a later change of the board speed doesn't
// reach an action already running. Actions that must stay in step with each other therefore have
// to be wrapped at the same moment.
engine::Action* atBoardSpeed(engine::ActionInterval* action) {
  return engine::Speed::create(action, BlocksManager::getInstance()->getSpeed());
}

// A sprite of the effect frame `frame`, or an empty node in its place, so the
// effect's steps run also without the picture.
engine::Node* effectNode(const std::string& frame) {
  if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
  return engine::Node::create();
}

}  // namespace

// ============================================================================
// Arming and disarming
// ============================================================================

void Puzzle::onItemTapped(int item) {
  // Decides between three outcomes: disarm, open the shop, or arm. While any item is armed, a tap
  // on whichever button disarms and does no more: with item 0 armed, a tap on item 2 leaves
  // nothing armed, and a second tap is needed to arm item 2.
  BlocksManager* model = BlocksManager::getInstance();
  if (model->getLoseState() > 0) return;
  AudioManager* audio = AudioManager::getInstance();
  if (model->getUseItem() >= 0) {
    audio->playSE("se/item_click.mp3", 5);
    cancelUseItem();
    return;
  }
  // Tested before anything is changed, so an item with an empty stock opens the shop without
  // raising the filter or becoming armed.
  if (DataManager::getInstance()->getItemNum(item) == 0) {
    showItemNotFoundWindow(item);
    return;
  }
  audio->playSE("se/item_click.mp3", 5);
  // A cell picked as the start of a swap is forgotten, and its mark hidden, before the item takes
  // over the next tap on a piece.
  model->setBeganGrid(-1);
  dispatcher()->dispatchCustomEvent("invisibleSelectedMark");
  showFilter();
  model->setUseItem(item);
  showUseItemKira(item);
  if (item == 3) {
    for (const BlockStruct& cell : model->getBlocks(false)) {
      // Item 3 raises its candidates here, while the other items leave that to the listeners of an
      // event. Cells without a grid, with a stage other than 0 or with a colour above 99 stay
      // where they are: colour 99 is raised, colour 100 is not.
      if (cell.grid < 0 || cell.stage != 0 || cell.color > 99) continue;
      if (engine::Node* piece = getChildByTag(kTagPiece + cell.grid)) piece->setLocalZOrder(kZRaised);
    }
  } else if (item == 2) {
    dispatcher()->dispatchCustomEvent("targetNomalGrid");
  } else {
    dispatcher()->dispatchCustomEvent("targetNomalPlusGrid");
  }
}

void Puzzle::showUseItemKira(int item) {
  engine::Node* button = getChildByTag(kTagItemButton + item);
  if (!button) return;
  // The button is lifted here and has to be put back to kTagItemButton + item, its resting order;
  // cancelUseItem and spendItem both do so.
  button->setLocalZOrder(kZArmedItem);
  removeChildByTag(kTagKira);
  engine::Sprite* kira = engine::Sprite::createWithSpriteFrameName("puzzle_header_item_select.png");
  if (!kira) return;
  engine::Node* face = button->getChildByName("item");
  kira->setPosition(face ? face->getPosition() : button->getPosition());
  kira->setName("kira");
  addChild(kira, kTagKira, kTagKira);
  kira->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f))));
}

void Puzzle::showItemNotFoundWindow(int item) {
  // Until autorelease this function owns the header, so a failed init has to be answered with
  // delete. Afterwards the scene keeps it alive as a child, which is why it is added before the
  // shop is opened on it.
  auto* header = new Header();
  if (!header->init()) {
    delete header;
    return;
  }
  header->autorelease();
  addChild(header, kTagStatusHeader, kTagStatusHeader);
  header->showItemShop(item);
}

// Undoes what arming set up and leaves the stock untouched, since an item is paid for in spendItem
// and not when it is armed.
void Puzzle::cancelUseItem() {
  BlocksManager* model = BlocksManager::getInstance();
  deleteFilter();
  removeChildByTag(kTagKira);
  // Read before setUseItem(-1) wipes it. The range test matters when nothing is armed: -1 would
  // turn into the tag just below the first item button.
  const int armed = model->getUseItem();
  if (armed >= 0 && armed <= 3) {
    if (engine::Node* button = getChildByTag(kTagItemButton + armed))
      button->setLocalZOrder(kTagItemButton + armed);
  }
  model->setUseItem(-1);
  model->setBeganGrid(-1);
  dispatcher()->dispatchCustomEvent("returnZorder");
  dispatcher()->dispatchCustomEvent("invisibleSelectedMark");
}

void Puzzle::deleteFilter() {
  removeChildByTag(kTagFilterMarker);
  removeChildByTag(kTagFilter);
}

// ============================================================================
// Using an item on a piece
// ============================================================================

void Puzzle::startItemUse(kTag board) {
  // For the rival's board nothing happens here: the touch lock and the hint belong to the player's
  // side. The ten seconds outlast the wait before the pieces go, which at speed 1 is 0.5 s for
  // item 0, 2 s for item 1 and 2.5 s for item 2.
  if (board != kTagBlock) return;
  lock(10.0f);
  dispatcher()->dispatchCustomEvent("cardUnBlink");
  dispatcher()->dispatchCustomEvent("removeHint");
}

// Completes a use: the button returns to its resting order, the glow goes, the item is disarmed
// and one is taken from the stock. The button is redrawn last so that it can show the reduced
// number.
void Puzzle::spendItem(int item) {
  if (engine::Node* button = getChildByTag(kTagItemButton + item))
    button->setLocalZOrder(kTagItemButton + item);
  removeChildByTag(kTagKira);
  BlocksManager::getInstance()->setUseItem(-1);
  DataManager::getInstance()->subItemNum(item, 1);
  showItemBtn(item);
}

// The hit comes when the ten hammer frames have run, 0.5 s at speed 1. The callback takes the
// piece out of the model first and then has removeBlock deal with the piece on the stage. It
// copies cell, board and rival because it runs long after this function has returned.
void Puzzle::useItem0(int cell, kTag board) {
  const bool rival = board == kTagEBlock;
  startItemUse(board);
  dispatcher()->dispatchCustomEvent("returnZorder");

  engine::Node* hammer = effectNode("item_0_ani_0.png");
  hammer->setPosition(cellPosition(cell, rival) - Vec2(0, 120));
  addChild(hammer, kTagItemEffect, kTagItemEffect);
  hammer->runAction(atBoardSpeed(
      engine::Sequence::create(animate("item_0_ani_%d.png", 0, 9, 0.05f), call([this, cell, board, rival] {
                                 AudioManager::getInstance()->playSE("se/item_0.mp3", 1);
                                 BlocksManager::getInstance()->removeGrid(cell, rival);
                                 removeBlock(cell, true, board, true, true);
                                 deleteFilter();
                                 dispatcher()->dispatchCustomEvent("returnZorder");
                               }),
                               engine::RemoveSelf::create())));
  // Raised after the returnZorder event sent above, so that event can't undo it. The piece thus
  // stands out until the callback sends returnZorder again.
  if (engine::Node* piece = pieceAt(cell, board)) piece->setLocalZOrder(kZRaised);

  // Spent at once, while the hammer still swings; the filter stays up.
  spendItem(0);
}

// Unlike item 0, the filter goes at once and the clearing waits until the effect has shrunk to a
// tenth of its size, 2 s at speed 1.
void Puzzle::useItem1(int cell, kTag board) {
  const bool rival = board == kTagEBlock;
  startItemUse(board);
  AudioManager::getInstance()->playSE("se/item_1.mp3", 1);
  deleteFilter();
  dispatcher()->dispatchCustomEvent("returnZorder");
  if (engine::Node* piece = pieceAt(cell, board)) piece->setLocalZOrder(kZRaised);

  engine::SkeletonNode* cross =
      engine::SkeletonNode::create("spine/item_1_ani.json", "spine/item_1_ani.atlas");
  // Without the skeleton an empty node carries the sequence, so the row and column are cleared all
  // the same.
  engine::Node* effect = cross ? static_cast<engine::Node*>(cross) : engine::Node::create();
  if (cross) cross->setAnimation(0, "animation", true);
  effect->setPosition(cellPosition(cell, rival));
  addChild(effect, kTagItemEffect, kTagItemEffect);
  effect->runAction(atBoardSpeed(
      engine::Sequence::create(engine::ScaleTo::create(2.0f, 0.1f), call([this, cell, board, rival] {
                                 sp4Effect10(cell, rival);
                                 sp4Effect11(cell, rival);
                                 // The block handed over is built on the spot with the cross kind,
                                 // so the tapped piece is treated as a cross whatever its own
                                 // colour is.
                                 execSpBlock4(BlockStruct{cell, PieceKind::kCross, 0, 0}, board, true, -1);
                                 deleteFilter();
                               }),
                               engine::RemoveSelf::create())));

  spendItem(1);
}

void Puzzle::useItem2(int cell, kTag board) {
  const bool rival = board == kTagEBlock;
  BlocksManager* model = BlocksManager::getInstance();
  startItemUse(board);
  // Colour and cells are read now, before the delays, and the cells are kept as a copy, so later
  // changes on the board don't alter the list of targets.
  const int kind = model->getBlock(cell, rival).color;
  const std::vector<BlockStruct> cells = model->getBlocks(rival);

  engine::Node* wand = effectNode("item_2_ani_0_0.png");
  wand->setPosition(cellPosition(cell, rival) + Vec2(0, 30));
  addChild(wand, kTagItemTarget, kTagItemTarget);
  wand->runAction(atBoardSpeed(engine::Sequence::create(
      {engine::Repeat::create(animate("item_2_ani_0_%d.png", 0, 3, 0.1f), 4), call([wand] {
         if (auto* sprite = dynamic_cast<engine::Sprite*>(wand)) sprite->setSpriteFrame("item_2_ani_2.png");
       }),
       engine::DelayTime::create(0.1f), engine::DelayTime::create(0.8f), engine::RemoveSelf::create()})));

  // The other pieces of the colour, as the board stood when it was tapped.
  std::vector<int> same;
  for (const BlockStruct& c : cells)
    if (c.color == kind && c.grid != cell) same.push_back(c.grid);

  // Runs on the scene and not on the wand, so the removal doesn't depend on the wand's node. If no
  // other piece shares the colour, both loops are empty and just the tapped piece goes.
  runAction(atBoardSpeed(engine::Sequence::create(
      engine::DelayTime::create(1.0f), call([this, same, board, rival] {
        for (int c : same) {
          // A target whose piece has left since the tap gets no mark; the model is asked again in
          // the same way before the removal.
          if (!pieceAt(c, board)) continue;
          engine::Node* mark = effectNode("item_2_ani_1.png");
          const Vec2 at = cellPosition(c, rival);
          mark->setPosition(at + Vec2(0, 130));
          addChild(mark, kTagItemEffect, kTagItemEffect);
          mark->runAction(atBoardSpeed(
              engine::Sequence::create(engine::JumpTo::create(0.2f, at, 30, 1),
                                       call([] { AudioManager::getInstance()->playSE("se/item_2.mp3", 1); }),
                                       engine::DelayTime::create(2.5f), engine::RemoveSelf::create())));
        }
      }),
      engine::DelayTime::create(1.5f), call([this, cell, same, board, rival] {
        BlocksManager* m = BlocksManager::getInstance();
        for (int c : same) {
          if (m->getBlock(c, rival).grid < 0) continue;
          // Reported before the effect sets out, so the cell already counts as busy while its
          // removeBlock still waits in the callback.
          blockActionStart(c, rival);
          sp5Effect(cell, c, board, [this, c, board] { removeBlock(c, true, board, true, false); });
          m->removeGrid(c, rival);
        }
        m->removeGrid(cell, rival);
        removeBlock(cell, true, board, true, true);
      }))));

  deleteFilter();
  model->setUseItem(-1);
  dispatcher()->dispatchCustomEvent("returnZorder");
  spendItem(2);
}
