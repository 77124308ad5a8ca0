// The level editor's level-wide settings: colour count, turns and goals,
// warps, and the warp markers on the board.

#include <cstdio>
#include <vector>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "devtools/EditorNumber.h"
#include "devtools/FrameEdit.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "ui/Modal.h"

using namespace engine;

namespace {

// Picture of a goal kind, looked up by its padded number: kind 7 asks for bean_07.png and kind 101
// for bean_101.png. The lookup comes first so that a kind without a frame gets a grey 60 x 60
// square, which still gives the menu button something to tap.
Sprite* kindPicture(int kind) {
  const std::string name = Utils::numbered("bean_%02d.png", kind);
  if (SpriteFrameCache::getInstance().getSpriteFrameByName(name))
    return Sprite::createWithSpriteFrameName(name);
  Sprite* square = Sprite::create();
  square->setTextureRect(Rect(0, 0, 60, 60));
  square->setColor(Color3B::GRAY);
  return square;
}

// Gives the same empty string for a blank box, a missing box and a missing layer. Callers that
// must tell a missing row from a blank one look the child up by name first.
std::string boxText(Node* layer, const std::string& name) {
  auto* box = layer ? dynamic_cast<ui::EditBox*>(layer->getChildByName(name)) : nullptr;
  return box ? box->getText() : std::string();
}

constexpr float kRowPitch = 100;

}  // namespace

// ============================================================================
// Buttons on the board
// ============================================================================

void FrameEdit::showMaxTileBtn() {
  // The count is part of the title text, so the button is removed and built anew whenever
  // tapMaxTile changes it.
  removeChildByTag(kTagMaxTile);
  WeakRef<FrameEdit> self(this);
  const std::string title = "湧き " + std::to_string(FrameManager::getInstance()->getMaxTile()) + " 種類";
  addTitleButton(this, title, Color3B::WHITE, 20, Vec2(Utils::visibleCentre().x, Utils::visibleTop() - 100),
                 kTagMaxTile, "max_tile_btn", [self] {
                   if (FrameEdit* editor = self.get()) editor->tapMaxTile();
                 });
}

void FrameEdit::tapMaxTile() {
  FrameManager* store = FrameManager::getInstance();
  const int count = store->getMaxTile();
  // Steps up by one and wraps: at kMaxColors, or above it, the next value is kMinColors.
  store->setMaxTile(count < FrameManager::kMaxColors ? count + 1 : FrameManager::kMinColors);
  showMaxTileBtn();
}

// This button and the warp button carry the same tag, so only the name tells them apart.
void FrameEdit::showVConditionsBtn() {
  WeakRef<FrameEdit> self(this);
  addTitleButton(this, "勝利条件設定", Color3B::WHITE, 20,
                 Vec2(Utils::visibleCentre().x, Utils::visibleTop() - 200), kTagLevelButton,
                 "vconditions_btn", [self] {
                   if (FrameEdit* editor = self.get()) editor->showVConditionsWindow();
                 });
}

void FrameEdit::showWarpBtn() {
  WeakRef<FrameEdit> self(this);
  addTitleButton(this, "ワープ設定", Color3B::WHITE, 20,
                 Vec2(Utils::visibleCentre().x, Utils::visibleTop() - 300), kTagLevelButton, "warp_btn",
                 [self] {
                   if (FrameEdit* editor = self.get()) editor->showWarpWindow();
                 });
}

// ============================================================================
// Windows
// ============================================================================

Node* FrameEdit::windowLayer() const {
  // A modal whose getCloseOkFlg is false counts as no window. The functions that draw rows or save
  // warps then get null and return, and openWindow is free to replace the modal.
  auto* modal = dynamic_cast<Modal*>(getChildByTag(kTagWindow));
  return modal && modal->getCloseOkFlg() ? modal->getChildLayer() : nullptr;
}

Modal* FrameEdit::openWindow() {
  // One window at a time; the open one covers the board anyway.
  if (windowLayer()) return nullptr;
  // A window still shrinking away goes at once.
  removeChildByTag(kTagWindow);
  Modal* modal = Modal::create();
  if (!modal) return nullptr;
  // The tag doubles as the z order; 8356 lies above the warp markers, whose orders run from 2626
  // to 2706.
  addChild(modal, kTagWindow, kTagWindow);
  modal->createWindow(Size(600, 800), false);
  return modal;
}

ui::EditBox* FrameEdit::addEditBox(Node* layer, const std::string& text, const Vec2& at,
                                   const std::string& name, int maxLength) {
  auto* box = ui::EditBox::create(Size(150, 50), "images/green_edit.png");
  if (!box) return nullptr;
  box->setFontColor(Color3B::BLACK);
  box->setPlaceholderFontColor(Color3B::BLACK);
  box->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
  // The phone keypad only makes digits handy. The text is still checked by EditorNumber before it
  // is stored.
  box->setInputMode(ui::EditBox::InputMode::PHONE_NUMBER);
  box->setMaxLength(maxLength);
  box->setDelegate(this);
  box->setText(text);
  box->setPosition(at);
  box->setName(name);
  layer->addChild(box);
  return box;
}

void FrameEdit::showVConditionsWindow() {
  Modal* modal = openWindow();
  if (!modal) return;
  Node* layer = modal->getChildLayer();
  const Vec2 centre = Utils::visibleCentre();
  WeakRef<FrameEdit> self(this);
  // OK does not close the window by itself: tapConditionsOk closes it, and only after each number
  // has been accepted.
  modal->setRButton(TranslateManager::getInstance()->getString("OK"), [self] {
    if (FrameEdit* editor = self.get()) editor->tapConditionsOk();
  });
  if (Label* label = Label::createWithSystemFont("ターン数", "", 20)) {
    label->setColor(Color3B::BLACK);
    label->setPosition(centre + Vec2(-200, 250));
    layer->addChild(label);
  }
  addEditBox(layer, std::to_string(FrameManager::getInstance()->getMaxTurn()), centre + Vec2(0, 250), "edit",
             3);
  showVConditionsInputs(layer);
}

// Redraws both goal rows from the store. The tap handlers change the store first and then call
// this, so it is the one place that decides what a row shows. A null layer, as windowLayer gives
// when no window is open, draws nothing.
void FrameEdit::showVConditionsInputs(Node* layer) {
  if (!layer) return;
  FrameManager* store = FrameManager::getInstance();
  const Vec2 centre = Utils::visibleCentre();
  WeakRef<FrameEdit> self(this);
  // Only the first unset goal gets an add button. With both goals unset, row 0 offers it and row 1
  // stays empty; once goal 0 is set, row 1 offers it.
  bool addOffered = false;
  for (int i = 0; i < 2; ++i) {
    for (const char* pattern : {"add_btn_%d", "edit_%d", "menu_%d"})
      layer->removeChildByName(Utils::numbered(pattern, i));
    // Goal 0 stands 150 above the centre and goal 1 stands 50 above it.
    const float y = centre.y + 150 - kRowPitch * static_cast<float>(i);
    const int kind = store->getVConditionsColor(i);
    // A kind below zero marks an unset goal; kind 0 is a real one.
    if (kind < 0) {
      if (addOffered) continue;
      addOffered = true;
      addTitleButton(layer, "追加", Color3B::BLACK, 30, Vec2(centre.x, y), 0,
                     Utils::numbered("add_btn_%d", i), [self, i] {
                       if (FrameEdit* editor = self.get()) editor->tapConditionAdd(i);
                     });
      continue;
    }
    addEditBox(layer, std::to_string(store->getVConditionsNum(i)), Vec2(centre.x, y),
               Utils::numbered("edit_%d", i), 3);
    addMenuButton(
        kindPicture(kind), Vec2(centre.x - 200, y), Utils::numbered("menu_%d", i),
        [self, i] {
          if (FrameEdit* editor = self.get()) editor->tapConditionKind(i);
        },
        layer);
    // Only the second goal can be deleted. Its button reuses the name add_btn_1, which cannot
    // clash because a row shows either add or delete, and the removal loop above clears whichever
    // was there.
    if (i == 1)
      addTitleButton(layer, "削除", Color3B::BLACK, 30, Vec2(centre.x + 200, y), 0,
                     Utils::numbered("add_btn_%d", i), [self] {
                       if (FrameEdit* editor = self.get()) editor->tapConditionDelete();
                     });
  }
}

void FrameEdit::tapConditionAdd(int i) {
  FrameManager* store = FrameManager::getInstance();
  // Any kind from 0 up makes the goal count as set, so the redraw below shows its picture and
  // count box in place of the add button.
  store->setVConditionsColor(i, 0);
  store->setVConditionsNum(i, 10);
  showVConditionsInputs(windowLayer());
}

void FrameEdit::tapConditionKind(int i) {
  FrameManager* store = FrameManager::getInstance();
  const int kind = store->getVConditionsColor(i);
  // The wrap depends on how many kinds the goal may take. Goal 0 goes from kind 5 (index 5) to (5
  // + 1) % 6 = 0, back to kind 0, while goal 1 goes on from 5 to 7 and wraps only after 121. A
  // stored kind outside the offered range matches nothing and stays unchanged.
  const size_t offered = i == 0 ? 6 : kConditionKinds.size();
  for (size_t k = 0; k < offered; ++k) {
    if (kConditionKinds[k] != kind) continue;
    store->setVConditionsColor(i, kConditionKinds[(k + 1) % offered]);
    break;
  }
  showVConditionsInputs(windowLayer());
}

void FrameEdit::tapConditionDelete() {
  FrameManager* store = FrameManager::getInstance();
  // The kind of -1 is what makes the row read as unset; the count follows it, as tapConditionsOk
  // also writes -1 for a goal without a box.
  store->setVConditionsColor(1, -1);
  store->setVConditionsNum(1, -1);
  showVConditionsInputs(windowLayer());
}

bool FrameEdit::tapConditionsOk() {
  Node* layer = windowLayer();
  if (!layer) return false;
  // Every box is checked before anything is written: a refused number
  // leaves the level as it was and the window open.
  const EditorNumber::Reading turns = EditorNumber::readCount(boxText(layer, "edit"), "turn count");
  if (!turns.ok) {
    showMessage(layer, turns.message);
    return false;
  }
  // A goal without a count box keeps -1, and the loop at the end writes that back as its count.
  int counts[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    const std::string name = Utils::numbered("edit_%d", i);
    if (!layer->getChildByName(name)) continue;
    const EditorNumber::Reading count =
        EditorNumber::readCount(boxText(layer, name), Utils::numbered("goal %d count", i));
    if (!count.ok) {
      showMessage(layer, count.message);
      return false;
    }
    counts[i] = count.value;
  }
  FrameManager* store = FrameManager::getInstance();
  store->setMaxTurn(turns.value);
  for (int i = 0; i < 2; ++i) store->setVConditionsNum(i, counts[i]);
  // The moon-exit tool depends on the kind of the second goal, which may have changed in this
  // window, so its button is refreshed here.
  showMoonExitBtn();
  if (auto* modal = dynamic_cast<Modal*>(getChildByTag(kTagWindow))) modal->close(true);
  return true;
}

void FrameEdit::showWarpWindow() {
  Modal* modal = openWindow();
  if (!modal) return;
  WeakRef<FrameEdit> self(this);
  modal->setRButton(TranslateManager::getInstance()->getString("OK"), [self] {
    if (FrameEdit* editor = self.get()) editor->tapWarpOk();
  });
  showWarpInputs(modal->getChildLayer(), false);
}

// Lists the stored warps, one row each, by rising source cell whatever order they were typed in.
// Rows are numbered apart from cells: warps 4 to 40 and 12 to 70 fill edit_0 and edit2_0 with 4
// and 40, edit_1 and edit2_1 with 12 and 70.
void FrameEdit::showWarpInputs(Node* layer, bool withBlankRow) {
  if (!layer) return;
  // The former number of rows is not kept, so each possible name is cleared; a source cell has one
  // target, which limits the stored rows to 81.
  for (int i = 0; i < kCells; ++i)
    for (const char* pattern : {"edit_%d", "edit2_%d", "del_%d"})
      layer->removeChildByName(Utils::numbered(pattern, i));
  FrameManager* store = FrameManager::getInstance();
  const Vec2 centre = Utils::visibleCentre();
  WeakRef<FrameEdit> self(this);
  int r = 0;
  // Row 0 stands 300 above the centre, row 3 level with it.
  auto rowY = [&](int row) { return centre.y + 300 - kRowPitch * static_cast<float>(row); };
  for (int i = 0; i < kCells; ++i) {
    const int target = store->getWarp(i);
    if (target == -1) continue;
    addEditBox(layer, std::to_string(i), Vec2(centre.x - 100, rowY(r)), Utils::numbered("edit_%d", r), 3);
    addEditBox(layer, std::to_string(target), Vec2(centre.x + 100, rowY(r)), Utils::numbered("edit2_%d", r),
               3);
    const int row = r;
    addTitleButton(layer, "削除", Color3B::BLACK, 30, Vec2(centre.x + 200, rowY(r)), 0,
                   Utils::numbered("del_%d", r), [self, row] {
                     if (FrameEdit* editor = self.get()) editor->tapWarpDelete(row);
                   });
    ++r;
  }
  if (withBlankRow) {
    // The blank row takes the next row number, so the names stay without a gap and saveWarp
    // reaches it.
    addEditBox(layer, "", Vec2(centre.x - 100, rowY(r)), Utils::numbered("edit_%d", r), 2);
    addEditBox(layer, "", Vec2(centre.x + 100, rowY(r)), Utils::numbered("edit2_%d", r), 2);
    ++r;
  }
  // The add button stands below the last row, so it has to move whenever the number of rows
  // changes.
  layer->removeChildByName("add_btn");
  addTitleButton(layer, "追加", Color3B::BLACK, 30, Vec2(centre.x, rowY(r)), 0, "add_btn", [self] {
    if (FrameEdit* editor = self.get()) editor->tapWarpAdd();
  });
}

// Works in two passes: the first reads the rows into a local list, the second replaces the stored
// warps with that list.
bool FrameEdit::saveWarp(Node* layer) {
  if (!layer) return false;
  // Every row is checked first: a refused one stores nothing, so a typo
  // never clears the warps already set.
  std::vector<std::pair<int, int>> warps;
  for (int r = 0; r < kCells; ++r) {
    const std::string fromName = Utils::numbered("edit_%d", r);
    // The first missing name ends the list, so rows must be numbered from 0 without gaps.
    if (!layer->getChildByName(fromName)) break;
    const std::string from = boxText(layer, fromName);
    // A row with no source cell is skipped, which lets an unused blank row pass without a message.
    if (from.empty()) continue;
    const EditorNumber::Reading cell =
        EditorNumber::readCell(from, Utils::numbered("warp row %d cell", r + 1));
    const EditorNumber::Reading target = EditorNumber::readCell(
        boxText(layer, Utils::numbered("edit2_%d", r)), Utils::numbered("warp row %d target", r + 1));
    // When both numbers are refused, the message is about the source cell. Rows are counted from 1
    // in the text, so edit_0 is reported as warp row 1.
    if (!cell.ok || !target.ok) {
      showMessage(layer, !cell.ok ? cell.message : target.message);
      return false;
    }
    warps.emplace_back(cell.value, target.value);
  }
  FrameManager* store = FrameManager::getInstance();
  // Clearing each cell first drops sources that are no longer listed: if a row changes from 4 to
  // 5, the warp from 4 would otherwise stay.
  for (int g = 0; g < kCells; ++g) store->deleteWarp(g);
  for (const auto& [cell, target] : warps) store->setWarp(cell, target);
  // Takes away the message of an earlier refusal now that the rows are stored.
  layer->removeChildByName(kMessageName);
  return true;
}

void FrameEdit::tapWarpAdd() {
  Node* layer = windowLayer();
  // The redraw reads the store, so the typed rows are saved first; otherwise they would vanish
  // when the blank row appears. A refused row leaves the window as typed, with its message.
  if (saveWarp(layer)) showWarpInputs(layer, true);
}

void FrameEdit::tapWarpDelete(int row) {
  Node* layer = windowLayer();
  if (!layer) return;
  // The row number only finds the box. The store is keyed by source cell, so the cell is read from
  // the text; a blank one has nothing to delete.
  const std::string from = boxText(layer, Utils::numbered("edit_%d", row));
  if (from.empty()) return;
  const EditorNumber::Reading cell =
      EditorNumber::readCell(from, Utils::numbered("warp row %d cell", row + 1));
  if (!cell.ok) {
    showMessage(layer, cell.message);
    return;
  }
  FrameManager::getInstance()->deleteWarp(cell.value);
  showWarpInputs(layer, false);
}

bool FrameEdit::tapWarpOk() {
  if (!saveWarp(windowLayer())) return false;
  // The markers are drawn from the store, so this has to follow saveWarp.
  showWarp();
  if (auto* modal = dynamic_cast<Modal*>(getChildByTag(kTagWindow))) modal->close(true);
  return true;
}

// Redraws the markers for each source cell. Both ends of a warp share the tag of the source: a
// warp from 4 to 40 puts two sprites under 2630, one on each cell. That is why the old ones are
// removed in a loop, and why it runs before the target is tested, so deleted warps lose their
// markers too.
void FrameEdit::showWarp() {
  FrameManager* store = FrameManager::getInstance();
  for (int g = 0; g < kCells; ++g) {
    while (Node* old = getChildByTag(kTagWarp + g)) removeChild(old, true);
    const int target = store->getWarp(g);
    if (target == -1) continue;
    // Tested before the position lookup below, which needs a real cell from 0 to 80.
    if (target < 0 || target >= kCells) {
      log("level editor: cell %d warps to %d, which is no cell; no marker drawn", g, target);
      continue;
    }
    const std::string names[2] = {"on_warp_0.png", "on_warp_1.png"};
    const int cells[2] = {g, target};
    for (int end = 0; end < 2; ++end) {
      // Without its frame an end is left out, and the other end can still be drawn.
      if (!SpriteFrameCache::getInstance().getSpriteFrameByName(names[end])) continue;
      Sprite* marker = Sprite::createWithSpriteFrameName(names[end]);
      const BoardPoint p = BlocksManager::getInstance()->getPosition(cells[end], false);
      marker->setPosition(p.x, p.y);
      // The picture at the target end is turned upside down.
      if (end == 1) marker->setFlippedY(true);
      addChild(marker, kTagWarp + g, kTagWarp + g);
    }
  }
}
