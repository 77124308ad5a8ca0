/*
 * Passes touches on to whatever piece stands on the button's cell at that moment. Both handlers
 * hear every touch event and drop out unless the point lies inside this button's rectangle. The
 * piece is looked up by tag on each event, so no pointer is kept to one that may since have moved.
 * A drag also depends on the selected cell and the lock held by the board model.
 */
#include "play/BlockBtn.h"

#include <vector>

#include "board/BlocksManager.h"
#include "board/PieceKinds.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "play/BlockBase.h"
#include "play/kTag.h"

BlockBtn* BlockBtn::create(int grid) { return engine::createRef<BlockBtn>(grid); }

BlockBtn::~BlockBtn() { removeListeners(); }

bool BlockBtn::init(int grid) {
  if (!Sprite::init()) return false;
  setTextureRect(engine::Rect(0, 0, 74, 74));
  setColor(engine::Color3B(0, 0, 255));
  // Zero opacity hides the button without affecting input, since the handlers test only its
  // bounding box.
  setOpacity(0);
  setGrid(grid);
  engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
  beganListener = events->addCustomEventListener("touchBegan", [this](engine::EventCustom* event) {
    if (auto* point = static_cast<const engine::Vec2*>(event->getUserData())) touchBegan(*point);
  });
  moveListener = events->addCustomEventListener("touchMove", [this](engine::EventCustom* event) {
    if (auto* point = static_cast<const engine::Vec2*>(event->getUserData())) touchMove(*point);
  });
  return true;
}

void BlockBtn::onExit() {
  removeListeners();
  Sprite::onExit();
}

// The listeners' lambdas capture this, so they must go before the button does. Only init adds
// them, so a button that has left the stage no longer reacts to touches.
void BlockBtn::removeListeners() {
  if (engine::Director* director = engine::Director::peekInstance()) {
    director->getEventDispatcher()->removeEventListener(beganListener);
    director->getEventDispatcher()->removeEventListener(moveListener);
  }
  beganListener = moveListener = nullptr;
}

void BlockBtn::touchBegan(const engine::Vec2& point) {
  if (!getParent() || !getBoundingBox().containsPoint(point)) return;
  if (auto* piece = dynamic_cast<BlockBase*>(getParent()->getChildByTag(kTagBlock + grid)))
    piece->touchBegan(point);
}

void BlockBtn::touchMove(const engine::Vec2& point) {
  BlocksManager* board = BlocksManager::getInstance();
  const int began = board->getBeganGrid();
  if (!getParent() || !getBoundingBox().containsPoint(point)) return;
  // A drag counts only once a cell is selected (began is not negative), the finger has left that
  // cell, and no earlier attempt has locked the touch.
  if (began < 0 || grid == began || board->getLockGrid()) return;
  if (auto* piece = dynamic_cast<BlockBase*>(getParent()->getChildByTag(kTagBlock + grid))) {
    piece->touchMove(point);
    return;
  }
  // An empty cell: the selected piece may move into it from one of its four
  // sides (the first four neighbours), unless it is a colour bomb.
  const std::vector<int> n = board->getGridNo(began, true);
  bool neighbour = false;
  for (size_t i = 0; i < 4 && i < n.size(); ++i) neighbour = neighbour || n[i] == grid;
  if (board->getBlock(began, false).color == PieceKind::kColourBomb || !neighbour) return;
  // Here the selected piece gets the call, with this cell as its target; above, it is the piece
  // under the finger.
  if (auto* selected = dynamic_cast<BlockBase*>(getParent()->getChildByTag(kTagBlock + began)))
    selected->emptyTouchMove(grid);
}
