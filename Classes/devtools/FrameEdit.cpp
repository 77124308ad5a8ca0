/*
 * Runs the level editor for one stage: a grid of cell buttons with piece sprites, and tools that
 * act on the selected cell. Entering the scene fills blocks from the stage's level file, or with
 * kind 8 when there is none. selectGrid sets selectedGrid; the piece tools then change that cell's
 * entry in blocks and redraw its sprite, found by tag. Stop bars and moon exits are written
 * straight to FrameManager, while save hands it the edited blocks. showFrame must run before any
 * tool, because it renews the store and sets the viewport that cell positions depend on.
 */
#include "devtools/FrameEdit.h"

#include <algorithm>
#include <cstdio>

#include "board/BlocksManager.h"
#include "board/BoardViewport.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "devtools/EditorNumber.h"
#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "ui/Modal.h"

using namespace engine;

namespace {

// The board model's cell positions follow the visible area, as the play
// scene's do.
class EditorViewport final : public BoardViewport {
 public:
  BoardRect getVisibleArea() const override {
    Director* d = Director::getInstance();
    const Vec2 origin = d->getVisibleOrigin();
    const Size size = d->getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
  }
};
// The board model is given this object's address, so it has static lifetime and outlasts every
// editor scene.
const EditorViewport editorViewport;

Sprite* plainRect(float width, float height, const Color3B& colour) {
  Sprite* sprite = Sprite::create();
  if (!sprite) return nullptr;
  sprite->setTextureRect(Rect(0, 0, width, height));
  sprite->setColor(colour);
  return sprite;
}

bool hasFrame(const std::string& name) {
  return SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
}

// A sprite of a sheet's frame; a kind without a picture gets a grey square
// (logged), so a level of unusual kinds still opens.
Sprite* frameSprite(const std::string& name) {
  if (hasFrame(name)) return Sprite::createWithSpriteFrameName(name);
  log("level editor: no picture %s", name.c_str());
  return plainRect(60, 60, Color3B::GRAY);
}

bool isCell(int grid) { return grid >= 0 && grid < FrameEdit::kCells; }

// Holds the creator of the scene to return to after saving. It is empty until setStageListRoute is
// called, and saveAndBack copes with that.
std::function<Scene*()>& stageListRoute() {
  static std::function<Scene*()> route;
  return route;
}

}  // namespace

void FrameEdit::setStageListRoute(std::function<Scene*()> creator) { stageListRoute() = std::move(creator); }

FrameEdit* FrameEdit::create(int area) {
  FrameEdit* scene = createRef<FrameEdit>();
  // The area is set only once createRef has returned, so work that needs the stage number belongs
  // in onEnter, not in init.
  if (scene) scene->area = area;
  return scene;
}

bool FrameEdit::init() {
  if (!Scene::init()) return false;
  setName("FrameEdit");
  // The board build makes a fresh 9 x 9 model and uses its cell positions.
  BlocksManager::getInstance();
  BlocksManager::destroyInstance();

  const Vec2 centre = Utils::visibleCentre();
  // Button callbacks hold a weak reference and look the editor up on each tap, so a callback that
  // outlives the scene does nothing instead of using a dead pointer.
  WeakRef<FrameEdit> self(this);
  addMenuButton(plainRect(100, 100, Color3B::RED), centre + Vec2(300, 400), "save", [self] {
    if (FrameEdit* editor = self.get()) editor->saveAndBack();
  });
  addMenuButton(plainRect(100, 100, Color3B::ORANGE), centre + Vec2(-300, 550), "random", [self] {
    if (FrameEdit* editor = self.get()) editor->randomFill();
  });
  return true;
}

void FrameEdit::onEnter() {
  Scene::onEnter();
  // Built once: a later entry keeps the board as edited.
  if (built) return;
  built = true;
  // An area of -1 means no stage was chosen. It must be resolved before showFrame, which uses the
  // number to find the level file, and save later writes to the same number.
  if (area == -1) area = FrameManager::getInstance()->getNextArea();
  showFrame();
  if (Label* title = Label::createWithSystemFont(Utils::numbered("stage %d", area), "", 30)) {
    title->setPosition(Utils::visibleCentre().x, Utils::visibleTop() - title->getContentSize().height);
    title->setName("title");
    addChild(title);
  }
  showBtn();
  showMaxTileBtn();
  showVConditionsBtn();
  showWarpBtn();
  showCopyBtn();
}

// ============================================================================
// Pictures and palette
// ============================================================================

std::string FrameEdit::piecePicture(int color, int type) {
  // The type is tested first, so the pair (0, -1) gives the cross picture and not bean 0. A
  // negative colour with a valid type gives an empty name, which showFrame takes as no piece.
  // Colour 10 gives "piece_special_10_i_0.png" and colour 8 gives "bean_08.png".
  if (type < 0) return "x.png";
  if (color < 0) return "";
  if (color == 10 || color == 11 || color == 20 || color == 30 || color == 50) {
    char name[64];
    std::snprintf(name, sizeof name, "piece_special_%d_i_%d.png", color, 0);
    return name;
  }
  return Utils::numbered("bean_%02d.png", color);
}

// Steps forward with wrap-around: the last entry leads to the first. A pair that is not in the
// palette, as a loaded level may hold, restarts at (0, -1).
std::pair<int, int> FrameEdit::nextInPalette(std::pair<int, int> current) {
  for (size_t i = 0; i < kPalette.size(); ++i)
    if (kPalette[i] == current) return kPalette[(i + 1) % kPalette.size()];
  return {0, -1};
}

std::pair<int, int> FrameEdit::prevInPalette(std::pair<int, int> current) {
  // The loop stops before index 0, so the first entry falls through to the return below and wraps
  // to the last one. An unknown pair ends there too.
  for (size_t i = kPalette.size() - 1; i >= 1; --i)
    if (kPalette[i] == current) return kPalette[i - 1];
  return kPalette.back();
}

// Searches by grid number, since the order of blocks is not relied on. The pointer leads into the
// vector, so it must not be used after a push_back.
BlockStruct* FrameEdit::findBlock(int grid) {
  if (!isCell(grid)) return nullptr;
  for (BlockStruct& cell : blocks)
    if (cell.grid == grid) return &cell;
  return nullptr;
}

Vec2 FrameEdit::cellPosition(int grid) {
  const BoardPoint p = BlocksManager::getInstance()->getPosition(grid, false);
  return Vec2(p.x, p.y);
}

void FrameEdit::addMenuButton(Node* normal, const Vec2& at, const std::string& name,
                              std::function<void()> onTap, Node* parent) {
  if (!normal) return;
  auto* item = MenuItemSprite::create(normal, nullptr, [onTap](Ref*) { onTap(); });
  if (!item) return;
  item->setPosition(at);
  item->setName(name + "_item");
  Menu* menu = Menu::create(item);
  // With the menu at zero, the item's position counts directly in the parent's coordinates. The
  // menu, not the item, carries the plain name, so removing a tool by name takes both away.
  menu->setPosition(Vec2::ZERO);
  menu->setName(name);
  (parent ? parent : this)->addChild(menu);
}

void FrameEdit::addTitleButton(Node* parent, const std::string& title, const Color3B& colour, float size,
                               const Vec2& at, int tag, const std::string& name,
                               std::function<void()> onTap) {
  auto* button = ui::Button::create();
  if (!button) return;
  button->setTitleText(title);
  button->setTitleColor(colour);
  button->setTitleFontSize(size);
  button->setPosition(at);
  button->setName(name);
  button->addTouchEventListener([onTap](Ref*, ui::Widget::TouchEventType type) {
    // Acts on release inside the button only, so a press that is dragged off or cancelled changes
    // nothing.
    if (type == ui::Widget::TouchEventType::ENDED) onTap();
  });
  // The tag doubles as the drawing order.
  parent->addChild(button, tag, tag);
}

// ============================================================================
// Board
// ============================================================================

std::vector<BlockStruct> FrameEdit::getRandBlocks(int n) {
  std::vector<BlockStruct> cells;
  for (int g = 0; g < kCells; ++g) {
    // 8 is a request to fill the whole board with kind 8, the placeholder that randomFill later
    // replaces. Other values of n draw at random, with the bound kept at 1 or more.
    const int kind = n == 8 ? 8 : static_cast<int>(Random::uniform(static_cast<uint32_t>(std::max(n, 1))));
    cells.push_back(BlockStruct{g, kind, 0, 0});
  }
  BlocksManager* model = BlocksManager::getInstance();
  // The cells pass through the board model, so this call also replaces the model's own blocks. The
  // editor's blocks change only if the caller stores the result.
  model->setBlocks(cells);
  return model->getBlocks();
}

void FrameEdit::showFrame() {
  // Dropping the store first keeps the settings of a previously edited level out of this one. The
  // tools fetch the new instance through getInstance.
  FrameManager::destroyInstance();
  FrameManager* store = FrameManager::getInstance();
  // Must come before the first cellPosition call below, as the model works out positions from this
  // viewport.
  BlocksManager::getInstance()->setViewport(&editorViewport);
  if (store->existsAreaFile(area)) {
    store->load(store->getDebugDbName(area), false);
    blocks = store->getBlocks();
    if (static_cast<int>(blocks.size()) < kCells)
      log("level editor: level file %d gave %d cells; the missing ones start as kind 0", area,
          static_cast<int>(blocks.size()));
  } else {
    blocks = getRandBlocks(8);
    store->setVConditionsColor(0, 0);
    store->setVConditionsNum(0, 10);
  }
  // Every cell has its entry, so every tool finds the cell it acts on.
  for (int g = 0; g < kCells; ++g)
    if (!findBlock(g)) blocks.push_back(BlockStruct{g, 0, 0, 0});

  WeakRef<FrameEdit> self(this);
  for (int g = 0; g < kCells; ++g) {
    // The lookup cannot give null here, because the loop above added an entry for each missing
    // cell.
    const BlockStruct cell = *findBlock(g);
    auto* button = ui::Button::create("images/puzzle_bg.png");
    if (!button) continue;
    button->setPosition(cellPosition(g));
    button->setName(Utils::numbered("cell_%d", g));
    button->addTouchEventListener([self, g](Ref*, ui::Widget::TouchEventType type) {
      if (type != ui::Widget::TouchEventType::ENDED) return;
      if (FrameEdit* editor = self.get()) editor->selectGrid(g);
    });
    // The offset from kTagCellButton is how selectGrid and tapStopBar find the button of a cell
    // again.
    addChild(button, kTagCellButton + g, kTagCellButton + g);

    const std::string picture = piecePicture(cell.color, cell.type);
    // A cell without a picture keeps its button, so it can still be selected and given a piece.
    if (picture.empty()) continue;
    addPieceSprite(g, picture);
    showChain(cell, getChildByTag<Sprite*>(kTagPiece + g));
    for (MovePosition side : {MovePositionUp, MovePositionRight, MovePositionDown, MovePositionLeft}) {
      if (!store->isVisibleStopBar(g, side)) continue;
      Sprite* bar = frameSprite("on_bar_0.png");
      bar->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
      // The name carries the side, so a cell can hold one bar per side, and tapStopBar can find
      // the bar to remove.
      bar->setName(Utils::numbered("stopbar_%d", side));
      FrameManager::setRotate(bar, side);
      button->addChild(bar);
    }
  }
  showWarp();
}

// Draws a piece with its cell number on top. The number is a child of the piece and moves or
// disappears with it. The tag kTagPiece + grid is the link by which later edits find the sprite.
void FrameEdit::addPieceSprite(int grid, const std::string& picture) {
  Sprite* piece = frameSprite(picture);
  piece->setPosition(cellPosition(grid));
  if (Label* number = Label::createWithSystemFont(std::to_string(grid), "", 30)) {
    number->setColor(Color3B::BLACK);
    number->setPosition(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
    piece->addChild(number);
  }
  addChild(piece, kTagPiece + grid, kTagPiece + grid);
}

void FrameEdit::showChain(BlockStruct cell, Sprite* piece) {
  if (!piece) return;
  // The old overlay goes first, so a repeated call never stacks two, and a stage below 1 simply
  // leaves the piece bare.
  piece->removeChildByTag(kTagOverlay);
  if (cell.stage < 1) return;
  // The type picks the family and the stage the picture: type 2 at stage 1 gives
  // "on_frozen_1.png". Types other than 2 and 3 use the chain.
  const char* pattern = cell.type == 3   ? "on_jelly_%d.png"
                        : cell.type == 2 ? "on_frozen_%d.png"
                                         : "on_chain_%d.png";
  Sprite* overlay = frameSprite(Utils::numbered(pattern, cell.stage));
  overlay->setPosition(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
  piece->addChild(overlay, kTagOverlay, kTagOverlay);
}

// Brings the sprite of a cell in line with its new value. Callers change blocks first, because
// showChainBtn at the end reads the selected cell from there.
void FrameEdit::updatePiece(int grid, BlockStruct value) {
  Sprite* piece = getChildByTag<Sprite*>(kTagPiece + grid);
  if (value.color < 0) {
    if (piece) removeChild(piece, true);
    return;
  }
  const std::string picture = piecePicture(value.color, value.type);
  if (piece && hasFrame(picture)) {
    // Swapping the frame keeps the sprite, and with it the number label and the tag.
    piece->setSpriteFrame(picture);
  } else {
    // No piece yet, or one drawn as a stand-in square of another size.
    if (piece) removeChild(piece, true);
    addPieceSprite(grid, picture);
    piece = getChildByTag<Sprite*>(kTagPiece + grid);
  }
  showChain(value, piece);
  showChainBtn();
}

// ============================================================================
// Cell tools
// ============================================================================

void FrameEdit::selectGrid(int grid) {
  Node* button = getChildByTag(kTagCellButton + grid);
  if (!isCell(grid) || !button) return;
  Node* marker = getChildByTag(kTagSelection);
  // There is one selection marker: it is created on the first tap and moved afterwards.
  if (!marker) {
    marker = frameSprite("bean_position.png");
    addChild(marker, kTagSelection, kTagSelection);
  }
  marker->setPosition(button->getPosition());
  // Must be set before the calls below, as each of them builds its buttons for selectedGrid.
  selectedGrid = grid;
  showBtn();
  showMoonExitBtn();
  showStopBarBtn();
}

// Rebuilds the tools for the selected cell. Each helper removes its own old buttons first, so
// calling it repeatedly does not pile them up.
void FrameEdit::showBtn() {
  removeChildByName("btn1", true);
  removeChildByName("btn2", true);
  if (selectedGrid < 0) return;
  showMoonExitBtn();
  showStopBarBtn();
  const BlockStruct* cell = findBlock(selectedGrid);
  // A cell with an overlay offers no piece change: the overlay has to be tapped away to stage 0
  // before the next and previous buttons return.
  if (cell && cell->stage >= 1) {
    showChainBtn();
    return;
  }
  const Vec2 centre = Utils::visibleCentre();
  WeakRef<FrameEdit> self(this);
  addMenuButton(plainRect(100, 100, Color3B::RED), centre + Vec2(-150, 350), "btn1", [self] {
    if (FrameEdit* editor = self.get()) editor->nextBlock();
  });
  addMenuButton(plainRect(100, 100, Color3B::BLUE), centre + Vec2(-300, 350), "btn2", [self] {
    if (FrameEdit* editor = self.get()) editor->prevBlock();
  });
  showChainBtn();
}

void FrameEdit::nextBlock() {
  if (!isCell(selectedGrid)) return;
  BlockStruct* cell = findBlock(selectedGrid);
  const auto next = nextInPalette(cell ? std::make_pair(cell->color, cell->type) : std::make_pair(0, -1));
  // A new piece starts without an overlay, hence stage 0.
  const BlockStruct value{selectedGrid, next.first, next.second, 0};
  if (cell) {
    *cell = value;
  } else {
    blocks.push_back(value);
  }
  // Remembered as the piece that copyBlock stamps on other cells.
  currentBlock = value;
  updatePiece(selectedGrid, value);
}

void FrameEdit::prevBlock() {
  if (!isCell(selectedGrid)) return;
  BlockStruct* cell = findBlock(selectedGrid);
  // Same steps as nextBlock, backwards through the palette; a cell without an entry counts as (0,
  // -1).
  const auto prev = prevInPalette(cell ? std::make_pair(cell->color, cell->type) : std::make_pair(0, -1));
  const BlockStruct value{selectedGrid, prev.first, prev.second, 0};
  if (cell) {
    *cell = value;
  } else {
    blocks.push_back(value);
  }
  currentBlock = value;
  updatePiece(selectedGrid, value);
}

void FrameEdit::showCopyBtn() {
  WeakRef<FrameEdit> self(this);
  addTitleButton(this, "コピー", Color3B::WHITE, 20,
                 Vec2(Utils::visibleCentre().x + 100, Utils::visibleTop() - 350), kTagLevelButton, "copy_btn",
                 [self] {
                   if (FrameEdit* editor = self.get()) editor->copyBlock();
                 });
}

void FrameEdit::copyBlock() {
  if (!isCell(selectedGrid)) return;
  // Only the grid comes from the selection; colour, type and stage come from the piece last chosen
  // with nextBlock or prevBlock, so select a target cell after choosing and tap copy.
  const BlockStruct value{selectedGrid, currentBlock.color, currentBlock.type, currentBlock.stage};
  if (BlockStruct* cell = findBlock(selectedGrid)) {
    *cell = value;
  } else {
    blocks.push_back(value);
  }
  updatePiece(selectedGrid, value);
}

void FrameEdit::showChainBtn() {
  for (const char* name : {"chain0", "chain1", "chain2"}) removeChildByName(name, true);
  const BlockStruct* cell = findBlock(selectedGrid);
  // Overlays go only on a real piece with colour 0 to 99. With nothing selected, findBlock gives
  // null and the tools stay hidden.
  if (!cell || cell->type < 0 || cell->color < 0 || cell->color > 99) return;
  const Vec2 centre = Utils::visibleCentre();
  WeakRef<FrameEdit> self(this);
  const struct {
    const char* picture;
    float x;
    // The overlay number is the type tapChain writes to the cell. Button names count from 0, so
    // overlay 3 is "chain2", matching the names removed above.
    int overlay;
  } tools[] = {{"on_chain_2.png", -100, 1}, {"on_frozen_2.png", 25, 2}, {"on_jelly_2.png", 150, 3}};
  for (const auto& tool : tools) {
    const int overlay = tool.overlay;
    addMenuButton(frameSprite(tool.picture), centre + Vec2(tool.x, -520),
                  Utils::numbered("chain%d", overlay - 1), [self, overlay] {
                    if (FrameEdit* editor = self.get()) editor->tapChain(overlay);
                  });
  }
}

// Each tap raises the stage by one, and a tap at the limit clears the overlay. Jelly goes 1, 2, 3,
// none; the other two go 1, 2, none. The stage carries over between kinds: a chain at stage 1
// tapped with jelly becomes jelly at stage 2.
void FrameEdit::tapChain(int overlay) {
  BlockStruct* cell = findBlock(selectedGrid);
  if (!cell || cell->type < 0 || cell->color < 0 || cell->color > 99) return;
  const int most = overlay == 3 ? 3 : 2;
  const int old = cell->stage;
  if (old >= most) {
    cell->type = 0;
    cell->stage = 0;
  } else {
    cell->stage = old + 1;
    cell->type = overlay;
  }
  showChain(*cell, getChildByTag<Sprite*>(kTagPiece + selectedGrid));
  // Needed because the stage decides whether the next and previous buttons are shown.
  showBtn();
}

void FrameEdit::showMoonExitBtn() {
  removeChildByName("moonexit", true);
  // The tool exists only while condition slot 1 has colour 90, and this is checked again at each
  // rebuild.
  if (selectedGrid < 0 || FrameManager::getInstance()->getVConditionsColor(1) != 90) return;
  WeakRef<FrameEdit> self(this);
  addMenuButton(frameSprite("bean_90_1.png"), Utils::visibleCentre() + Vec2(275, -520), "moonexit", [self] {
    if (FrameEdit* editor = self.get()) editor->tapMoonExit();
  });
}

void FrameEdit::autoDeployMoonExit() { showMoonExitBtn(); }

void FrameEdit::tapMoonExit() {
  BlockStruct* cell = findBlock(selectedGrid);
  if (!cell) return;
  FrameManager* store = FrameManager::getInstance();
  if (cell->type < 0) {
    // A cell with a negative type cannot hold an exit, so the flag is forced off instead of
    // toggled.
    store->setMoonExit(cell->grid, false);
    return;
  }
  store->setMoonExit(cell->grid, !store->getMoonExit(cell->grid));
  // Runs after the toggle, since it reads the new flag from the store to decide whether to draw
  // the marker.
  showMoonExit(*cell);
  showBtn();
}

void FrameEdit::showMoonExit(BlockStruct cell) {
  if (!isCell(cell.grid)) return;
  // Removed before the flag is tested, so switching an exit off also clears its marker.
  removeChildByTag(kTagMoonExit + cell.grid);
  FrameManager* store = FrameManager::getInstance();
  if (cell.type < 0) {
    store->setMoonExit(cell.grid, false);
    return;
  }
  if (!store->getMoonExit(cell.grid)) return;
  Sprite* marker = frameSprite("bean_90_1.png");
  marker->setPosition(cellPosition(cell.grid) - Vec2(0, 75));
  addChild(marker, kTagMoonExit + cell.grid, kTagMoonExit + cell.grid);
}

void FrameEdit::showStopBarBtn() {
  removeChildByName("stopbar", true);
  removeChildByName("stopbarsp", true);
  // Called ahead of the selection test, so that the turn button is removed as well when no cell is
  // selected.
  rotateStopBarBtn();
  if (selectedGrid < 0) return;
  const Vec2 at = Utils::visibleCentre() + Vec2(-200, -520);
  Sprite* picture = frameSprite("on_bar_0.png");
  picture->setPosition(at);
  picture->setName("stopbarsp");
  FrameManager::setRotate(picture, stopBarPosition);
  addChild(picture);
  // The visible bar is turned to show the chosen side, while this transparent rectangle of the
  // same size, wrapped in a menu, takes the tap.
  Sprite* hit = plainRect(picture->getContentSize().width, picture->getContentSize().height, Color3B::WHITE);
  hit->setOpacity(0);
  hit->setAnchorPoint(Vec2(0.5f, 0.5f));
  WeakRef<FrameEdit> self(this);
  addMenuButton(hit, at, "stopbar", [self] {
    if (FrameEdit* editor = self.get()) editor->tapStopBar();
  });
}

void FrameEdit::rotateStopBarBtn() {
  removeChildByName("rotateStopBarBtn", true);
  if (selectedGrid < 0) return;
  WeakRef<FrameEdit> self(this);
  addMenuButton(plainRect(50, 50, Color3B::RED), Utils::visibleCentre() + Vec2(-200, -590),
                "rotateStopBarBtn", [self] {
                  if (FrameEdit* editor = self.get()) editor->rotateStopBar();
                });
}

// Turns the side clockwise: up, right, down, left, then up again through the default case. Only
// the side for the next tap changes; bars already placed stay.
void FrameEdit::rotateStopBar() {
  switch (stopBarPosition) {
    case MovePositionUp:
      stopBarPosition = MovePositionRight;
      break;
    case MovePositionRight:
      stopBarPosition = MovePositionDown;
      break;
    case MovePositionDown:
      stopBarPosition = MovePositionLeft;
      break;
    default:
      stopBarPosition = MovePositionUp;
      break;
  }
  showStopBarBtn();
}

void FrameEdit::showStopBar(BlockStruct) {}

void FrameEdit::tapStopBar() {
  BlockStruct* cell = findBlock(selectedGrid);
  Node* button = getChildByTag(kTagCellButton + selectedGrid);
  if (!cell || !button) return;
  FrameManager* store = FrameManager::getInstance();
  const std::string name = Utils::numbered("stopbar_%d", stopBarPosition);
  // The bar sprite on the button tells whether the side is set, so the sprite and the store flag
  // must always change together, as both branches do.
  if (Node* bar = button->getChildByName(name)) {
    button->removeChild(bar, true);
    store->setStopBar(selectedGrid, stopBarPosition, false);
  } else {
    Sprite* picture = frameSprite("on_bar_0.png");
    picture->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    picture->setName(name);
    FrameManager::setRotate(picture, stopBarPosition);
    button->addChild(picture);
    store->setStopBar(selectedGrid, stopBarPosition, true);
  }
  showBtn();
}

void FrameEdit::randomFill() {
  const std::vector<BlockStruct> random = getRandBlocks(6);
  for (BlockStruct& cell : blocks) {
    // Only placeholder cells of colour 8 are filled, so pieces placed by hand survive. Type and
    // stage are kept, and a second run finds only cells that were set back to 8.
    if (cell.color != 8 || !isCell(cell.grid)) continue;
    for (const BlockStruct& drawn : random) {
      // Cells are matched by grid number, as the two lists need not share an order.
      if (drawn.grid != cell.grid) continue;
      cell.color = drawn.color;
      if (auto* piece = getChildByTag<Sprite*>(kTagPiece + cell.grid))
        piece->setSpriteFrame(Utils::numbered("bean_%02d.png", cell.color));
      break;
    }
  }
}

bool FrameEdit::save() {
  FrameManager* store = FrameManager::getInstance();
  // Piece edits live in blocks until this point; stop bars and moon exits are already in the
  // store, so a single save writes them together.
  store->setBlocks(blocks);
  return store->save(area);
}

void FrameEdit::saveAndBack() {
  if (!save()) {
    // The edits stay on the board: nothing is lost by going back.
    showMessage(this, Utils::numbered("stage %d could not be saved; the level stays open", area));
    return;
  }
  // The first call fetches the stored creator to test it, and the second runs it. Without a route,
  // or when it gives null, the level is saved and the editor stays open.
  Scene* list = stageListRoute() ? stageListRoute()() : nullptr;
  if (!list) {
    log("level editor: stage %d saved; no stage list to go back to", area);
    return;
  }
  Director::getInstance()->replaceScene(list);
}

void FrameEdit::showMessage(Node* layer, const std::string& text) {
  log("level editor: %s", text.c_str());
  if (!layer) return;
  // Removing the earlier message by name leaves one label at a time. The text is logged even when
  // there is no layer to show it on.
  layer->removeChildByName(kMessageName, true);
  if (Label* label = Label::createWithSystemFont(text, "", 22, Size(560, 0), TextHAlignment::CENTER)) {
    label->setColor(Color3B::RED);
    label->setPosition(Utils::visibleCentre() + Vec2(0, 360));
    label->setName(kMessageName);
    layer->addChild(label, 100);
  }
}
