/*
 * Runs a stage on two boards, the player's and the rival's, and draws the duel around them.
 * onEnter loads the level into the board model, copies the player's board to the rival's and draws
 * the scene; the start sequence then opens play. A move enters at removeBlocks. When the last busy
 * cell of a board reports its end, blockActionEnd schedules downBlocks, which plays the falls and
 * refills, and atRest then either removes new matches for another round or ends the move. The
 * model and the sprites are kept apart: removeGrid works on the model's cell, removeBlock on the
 * sprite found by board tag plus cell. Busy, settled, combo and spawn-delay state exists once for
 * each board.
 */
#include "play/Puzzle.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "board/BlocksManager.h"
#include "board/BoardRandom.h"
#include "board/BoardViewport.h"
#include "board/FrameManager.h"
#include "board/GoalRules.h"
#include "board/MovePosition.h"
#include "board/PieceKinds.h"
#include "board/ResolutionRules.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "play/Block.h"
#include "play/BlockBase.h"
#include "play/BlockBtn.h"
#include "play/EBlock.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

const engine::Color3B kLight(255, 250, 240);
const engine::Color3B kDark(94, 75, 63);
const engine::Color3B kCellColour(150, 174, 174);

// The board model asks the director for the visible area. Stateless, so it
// outlives every scene that installs it.
class DirectorViewport final : public BoardViewport {
 public:
  BoardRect getVisibleArea() const override {
    engine::Director* d = engine::Director::getInstance();
    const Vec2 origin = d->getVisibleOrigin();
    const engine::Size size = d->getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
  }
};
const DirectorViewport directorViewport;

GoalRules::Goals levelGoals() {
  FrameManager* level = FrameManager::getInstance();
  GoalRules::Goals goals;
  // Each entry pairs a piece kind with the number wanted. A negative kind marks a slot without a
  // goal.
  for (int i = 0; i < 2; ++i) goals[i] = {level->getVConditionsColor(i), level->getVConditionsNum(i)};
  return goals;
}

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

engine::ActionInterval* ease(engine::ActionInterval* action) { return engine::EaseInOut::create(action, 3); }

// Help pages of the stages, opened once each at the start.
struct StageHelp {
  int stage;
  int page;
  int giftItem;  // -1 none; else four of it come with the page
};
// Rows of one stage are taken in table order: showHelp opens the first row of the stage whose help
// flag is not set, so stage 6 goes from page 12 to 13 to 14. The row {8, 16, 0} opens page 16 on
// stage 8 and gives four of item 0.
const StageHelp kStageHelp[] = {{2, 8, -1},   {3, 9, -1},   {4, 10, -1},  {5, 11, -1},  {6, 12, -1},
                                {6, 13, -1},  {6, 14, -1},  {7, 15, -1},  {8, 16, 0},   {9, 17, -1},
                                {13, 19, -1}, {16, 20, 1},  {18, 22, -1}, {19, 23, -1}, {20, 24, 3},
                                {25, 26, -1}, {26, 27, 2},  {32, 29, -1}, {41, 30, -1}, {71, 31, -1},
                                {89, 32, -1}, {101, 33, -1}};

}  // namespace

// ============================================================================
// Creation, entry and exit
// ============================================================================

Puzzle* Puzzle::create(int stageNumber, bool debugLevel) {
  Puzzle* scene = engine::createRef<Puzzle>();
  // The stage number arrives after init has run, so init cannot depend on it. What needs the stage
  // waits for onEnter.
  if (scene) scene->setStage(stageNumber, debugLevel);
  return scene;
}

bool Puzzle::init() {
  if (!engine::Scene::init()) return false;
  NativeCodeLauncher::sendScreen("puzzle");
  DataManager::getInstance()->incInterstitalNum();
  NativeCodeLauncher::requestRewardedVideo();
  registerListeners();
  return true;
}

void Puzzle::registerListeners() {
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    removeChildByTag(kTagSettingPanel);
    BlocksManager::getInstance()->setLockGrid(false);
    // Listeners get a pointer to this local variable. It is valid only while the event is being
    // dispatched, so a receiver has to copy the point if it wants to keep it.
    Vec2 at = touch->getLocation();
    dispatcher()->dispatchCustomEvent("touchBegan", &at);
    // Returning true claims the touch; without it the move events below would not follow.
    return true;
  };
  touches->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
    Vec2 at = touch->getLocation();
    dispatcher()->dispatchCustomEvent("touchMove", &at);
  };
  touches->onTouchEnded = [](engine::Touch*, engine::Event*) {};
  dispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKey();
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void Puzzle::onBackKey() {
  // While a lock is up the pieces are moving, and the back key does nothing.
  if (getChildByTag(kTagLock)) return;
  // The order of the names is the order of preference: a help window closes before a continue
  // window, and so on. One press closes one window at most.
  for (const char* name : {"helpwindow", "continue", "modal_layer", "item_shop"}) {
    Modal* window = nullptr;
    for (engine::Node* child : getChildren()) {
      if (child->getName() != name || child == startModal.get()) continue;
      window = dynamic_cast<Modal*>(child);
      break;
    }
    if (!window) continue;
    // Still popping in or already closing.
    if (window->getNumberOfRunningActions() > 0) continue;
    if (engine::Node* layer = window->getChildLayer(); layer && layer->getNumberOfRunningActions() > 0)
      continue;
    window->close(true);
    return;
  }
  // Reached when no window was closed. Until the tutorial has ended the key then has no effect.
  if (DataManager::getInstance()->getTutorialEndFlg()) showQuitWindow();
}

void Puzzle::onEnter() {
  engine::Scene::onEnter();
  rivalWaitTime = 3.0f;

  BlocksManager* model = BlocksManager::getInstance();
  // Installed before anything below asks the model for cell positions, which depend on the visible
  // area.
  model->setViewport(&directorViewport);
  model->init(9, 9, 5);

  if (stageNumber >= 1) {
    FrameManager* level = FrameManager::getInstance();
    // A debug level's name is used as the path as it stands, while a normal stage's name is looked
    // up under the writable path.
    const std::string path =
        debugLevel ? level->getDebugDbName(stageNumber)
                   : engine::FileUtils::getInstance().getWritablePath() + level->getDbName(stageNumber);
    // Start from an empty level, so a file that cannot be read shows as one.
    level->resetLevel();
    level->load(path, true);
    if (level->getBlocks().empty()) {
      engine::log("puzzle: stage %d has no readable level; the built-in board stands in", stageNumber);
    } else {
      model->setBlocks(level->getBlocks());
      model->setMaxTile(level->getMaxTile());
    }
    currentTurn = level->getMaxTurn();
    // Play must not open on a board with matches already standing, as no move would have caused
    // their removal. The shuffle comes before the copy to the rival below, so both sides share the
    // result.
    if (!model->getMatches(model->getBlocks()).empty()) model->shuffleAllBlock();
  }

  // Zeroed before showConditions, which works out what is left of each goal from these counts and
  // would set the clear state if old ones met the goals.
  for (int goal : {0, 1}) {
    goalCount[goal] = 0;
    goalCountE[goal] = 0;
  }
  // Both boards begin alike. The copy has to follow the level load and the shuffle, and come
  // before deployEBlocks, which draws from it.
  model->cpBlockToEblock();
  deployBlocks();
  deployEBlocks();

  showBlockBg();
  showBg();
  for (int item = 0; item < 4; ++item) showItemBtn(item);
  showHeader();
  showCurrentTurn(false);
  showConditions();

  // A bare Modal without a window lies over the board during the start sequence. startAnimation
  // hangs its pictures on it and removes it at the end.
  if (Modal* blocker = Modal::create()) {
    addChild(blocker, kTagWindow, kTagWindow);
    startModal = blocker;
  }
  runAction(
      engine::Sequence::create(engine::DelayTime::create(kStartDelay), call([this] { startAnimation(); })));

  DataManager::getInstance()->setGameEndTime(static_cast<int>(engine::Clock::now()));

  showSettingBtn();
  showRabit();
  showEnemy();
  showTime();
  // In the tutorial the per-frame update is not scheduled.
  if (DataManager::getInstance()->getTutorialEndFlg()) scheduleUpdate();
  showWarp();
}

void Puzzle::onExit() {
  DataManager* store = DataManager::getInstance();
  // Only a running stage is stamped again on leaving. An end time of zero or less is left
  // untouched.
  if (store->getGameEndTime() > 0) store->setGameEndTime(static_cast<int>(engine::Clock::now()));
  engine::Scene::onExit();
}

// ============================================================================
// Set-up helpers
// ============================================================================

void Puzzle::lock(float seconds) {
  // A new lock replaces the old one, so the times do not add up: lock(10) during an earlier lock
  // starts a fresh one of 10 s. The time is an upper bound, since atRest and the booster sequence
  // take the lock away by its tag as soon as they are done.
  removeChildByTag(kTagLock);
  if (Lock* guard = Lock::create(seconds)) addChild(guard, kTagLock, kTagLock);
}

void Puzzle::deployBlocks() {
  for (const BlockStruct& cell : BlocksManager::getInstance()->getBlocks(false)) {
    // A negative colour is a cell without a piece, so no sprite is made. Code that looks a piece
    // up by cell must therefore expect nullptr.
    if (cell.color < 0) continue;
    if (Block* piece = Block::create(cell)) {
      piece->setPosition(cellPosition(cell.grid, false));
      // The tag doubles as the drawing order, here and for nearly everything this scene adds: a
      // higher tag base is drawn above a lower one, so changing a tag also changes what covers
      // what.
      addChild(piece, kTagPiece + cell.grid, kTagPiece + cell.grid);
    }
  }
}

void Puzzle::deployEBlocks() {
  for (const BlockStruct& cell : BlocksManager::getInstance()->getBlocks(true)) {
    if (cell.color < 0) continue;
    if (EBlock* piece = EBlock::create(cell)) {
      piece->setPosition(cellPosition(cell.grid, true));
      addChild(piece, kTagRivalPiece + cell.grid, kTagRivalPiece + cell.grid);
    }
  }
}

void Puzzle::addCellButton(int grid) {
  if (BlockBtn* button = BlockBtn::create(grid)) {
    button->setPosition(cellPosition(grid, false));
    addChild(button, kTagCellButton + grid, kTagCellButton + grid);
  }
}

void Puzzle::changePieceToBoost(int grid, int kind) {
  // Changes the sprite only. deployBoost writes the same kind into the model, and the two have to
  // agree.
  if (auto* piece = getChildByTag<BlockBase*>(kTagPiece + grid)) piece->changeColorBoost(kind);
}

Vec2 Puzzle::gp(int index) const { return TranslateManager::getInstance()->getPosition(index); }

Vec2 Puzzle::cellPosition(int grid, bool rival) {
  const BoardPoint p = BlocksManager::getInstance()->getPosition(grid, rival);
  return {p.x, p.y};
}

int Puzzle::getGoalCount(int goal, bool rival) const {
  const std::map<int, int>& counts = rival ? goalCountE : goalCount;
  // Uses find rather than the index operator, which could not be called on a const map and would
  // add an entry for a goal that was merely asked about.
  auto found = counts.find(goal);
  return found == counts.end() ? 0 : found->second;
}

void Puzzle::setGoalCount(int goal, bool rival, int value) { (rival ? goalCountE : goalCount)[goal] = value; }

// ============================================================================
// Start sequence
// ============================================================================

void Puzzle::startAnimation() {
  // The back key never closes the blocker, but it may have gone another way.
  Modal* blocker = startModal.get();
  if (!blocker || !blocker->getParent()) {
    engine::log("puzzle: the start blocker is gone; play starts at once");
    startOfPlay();
    startHelpStep();
    return;
  }

  AudioManager* audio = AudioManager::getInstance();
  // The start jingle plays without music behind it; startHelpStep starts the stage music once the
  // blocker has faded.
  audio->stopBGM();
  audio->playSE("bgm/puzzle_start_1.mp3", 1, false);

  const Vec2 c = Utils::visibleCentre();
  TranslateManager* texts = TranslateManager::getInstance();
  DataManager* store = DataManager::getInstance();
  FrameManager* level = FrameManager::getInstance();

  engine::Layer* layer = engine::Layer::create();
  // The layer belongs to the blocker, so if the blocker is removed early, the start pictures and
  // their pending steps go with it.
  blocker->addChild(layer);

  if (engine::Sprite* panel = engine::Sprite::create("images/puzzle_start_mission_bg.png")) {
    panel->setPosition(c.x, c.y + 860);
    layer->addChild(panel);
    const engine::Size size = panel->getContentSize();
    if (engine::Label* title = texts->getTLabel("mission", 26, kLight, "")) {
      title->setPosition(size.width / 2, -25);
      panel->addChild(title);
    }
    const bool two = level->getVConditionsColor(0) >= 0 && level->getVConditionsColor(1) >= 0;
    for (int goal : {0, 1}) {
      const int kind = level->getVConditionsColor(goal);
      if (kind < 0) continue;
      // With two goals the icons stand at -95 and 85 from the panel's middle and the counts at -35
      // and 145. A single goal keeps -35 and 25.
      const float dx = two ? (goal == 0 ? -60.0f : 120.0f) : 0.0f;
      if (engine::Sprite* bean =
              engine::Sprite::createWithSpriteFrameName(Utils::numbered("bean_%02d.png", kind))) {
        bean->setPosition(size.width / 2 - 35 + dx, size.height / 2);
        panel->addChild(bean, 0, kTagGoalIcon0);
      }
      if (engine::Label* count =
              texts->getLabel(std::to_string(level->getVConditionsNum(goal)), 30, kDark, "")) {
        count->setPosition(size.width / 2 + 25 + dx, size.height / 2);
        panel->addChild(count, 0, kTagGoalCount);
      }
    }
    // The panel arrives at 0.5 s, rests until 1.0 s and drops to its final height by 1.5 s.
    panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(c.x, c.y + 220)),
                                              engine::DelayTime::create(0.5f),
                                              ease(engine::MoveTo::create(0.5f, Vec2(c.x, c.y + 40)))));
  }

  // Stays 0 when the backdrop picture is missing. The left and right edges then fall together on
  // the centre, and the portraits still get a position.
  float backdropWidth = 0;
  if (engine::Sprite* backdrop = engine::Sprite::create("images/puzzle_start_bg.png")) {
    backdropWidth = backdrop->getContentSize().width;
    backdrop->setPosition(c.x, c.y + 820);
    layer->addChild(backdrop);
    backdrop->runAction(ease(engine::MoveTo::create(0.5f, Vec2(c.x, c.y + 320))));
  }
  const float left = c.x - backdropWidth / 2;
  const float right = c.x + backdropWidth / 2;

  // A shout on a portrait: hidden, then it pops up 1 s in.
  auto shout = [](engine::Sprite* portrait, const std::string& file, float startScale) {
    engine::Sprite* bubble = engine::Sprite::create(file);
    if (!bubble) return;
    const engine::Size size = portrait->getContentSize();
    bubble->setPosition(size.width / 2, size.height / 2);
    bubble->setOpacity(0);
    bubble->setScale(startScale);
    portrait->addChild(bubble);
    // A fade of zero length switches the bubble on in one step at 1.0 s. It then swells to 1.2 and
    // settles at normal size at 1.4 s.
    bubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeTo::create(0, 255),
                                 engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)));
  };

  const int rival = store->getEnemyNumber(stageNumber);
  if (engine::Sprite* enemy =
          engine::Sprite::create(Utils::numbered("images/puzzle_start_left_cha_%02d.png", rival))) {
    const float width = enemy->getContentSize().width;
    enemy->setAnchorPoint(Vec2(0, 0.5f));
    // Anchored at its left edge and set one width outside, the portrait touches the backdrop's
    // left edge from outside. It slides in between 0.5 s and 0.9 s. The rabbit below mirrors this
    // with its right edge.
    enemy->setPosition(left - width, c.y + 320);
    layer->addChild(enemy);
    enemy->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              ease(engine::MoveTo::create(0.4f, Vec2(left + 2, c.y + 320)))));
    shout(enemy, Utils::numbered("images/puzzle_start_left_come_%02d.png", rival), 1.0f);
  }

  const int costume = store->getCurrentRabit();
  if (engine::Sprite* rabbit =
          engine::Sprite::create(Utils::numbered("images/puzzle_start_right_usa_%02d.png", costume))) {
    const float width = rabbit->getContentSize().width;
    rabbit->setAnchorPoint(Vec2(1, 0.5f));
    rabbit->setPosition(right + width, c.y + 320);
    layer->addChild(rabbit);
    rabbit->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), ease(engine::MoveTo::create(0.5f, Vec2(right - 2, c.y + 320)))));
    shout(rabbit, Utils::numbered("images/puzzle_start_right_come_%02d.png", costume), 0.1f);
  }

  if (engine::Sprite* vs = engine::Sprite::create("images/puzzle_start_vs.png")) {
    vs->setPosition(c.x, c.y + 320);
    vs->setOpacity(0);
    vs->setScale(2.0f);
    layer->addChild(vs);
    // Appears at 2.0 s at double size and shrinks into place by 2.5 s.
    vs->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::FadeTo::create(0, 255),
                                           ease(engine::ScaleTo::create(0.5f, 1.0f))));
  }
  if (engine::Sprite* glow = engine::Sprite::create("images/puzzle_start_vs.png")) {
    glow->setPosition(c.x, c.y + 320);
    glow->setOpacity(0);
    glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    layer->addChild(glow);
    // The additive copy begins to glow at 2.5 s, just as the plain one lands, and has faded by 3.5
    // s, when startOfPlay runs.
    glow->runAction(engine::Sequence::create(engine::DelayTime::create(2.5f), engine::FadeIn::create(0.5f),
                                             engine::FadeOut::create(0.5f)));
  }

  layer->runAction(engine::Sequence::create(engine::DelayTime::create(3.5f), call([this] { startOfPlay(); }),
                                            engine::MoveBy::create(0.1f, Vec2(0, 450)),
                                            engine::RemoveSelf::create()));
  // Counted from the same moment as the layer above: startOfPlay runs at 3.5 s and startHelpStep
  // at 4.1 s, after fade and pause. The order matters, since a help page opens over a board that
  // is already in play. The blocker removes itself last, because its removal would end its own
  // sequence.
  blocker->runAction(engine::Sequence::create(
      engine::DelayTime::create(3.5f), engine::FadeOut::create(0.3f), engine::DelayTime::create(0.3f),
      call([this] { startHelpStep(); }), engine::RemoveSelf::create()));
}

void Puzzle::startOfPlay() {
  // With boosters chosen, the hint and the rival's start are left to the end of the booster
  // animation. Doing both here as well would let the rival move while the boosters are still being
  // placed.
  if (BlocksManager::getInstance()->didUseBoostItem()) {
    startBoostAnimation(false);
    return;
  }
  rivalWaitTime = 3.0f;
  rivalReady = true;
  hint();
}

void Puzzle::startHelpStep() {
  DataManager* store = DataManager::getInstance();
  if (store->getTutorialState() == 2) {
    // Advanced before the pages open, so the introduction in state 2 is shown once.
    store->incTutorialState();
    showHelpWindow(0);
  }
  showHelp();
  AudioManager::getInstance()->playBGM("bgm/puzzle.mp3", true);
}

// Places the boosters at once, adds the extra moves 2.0 s later and opens play at 2.3 s. It serves
// both the start of a stage and the return after a continue; the flag only decides whether the
// five extra moves are added.
void Puzzle::startBoostAnimation(bool afterContinue) {
  // Longer than the 2.3 s needed; the last step below removes it.
  lock(10.0f);
  showFilter();
  deployBoost();
  runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), call([this, afterContinue] {
                                       BlocksManager* model = BlocksManager::getInstance();
                                       if (model->getUseBoostItem(7)) {
                                         // Booster 7 is worth three moves and a continue five, so
                                         // both together raise the count by 8.
                                         currentTurn += 3;
                                         showCurrentTurn(true);
                                         // A later continue must not grant it again.
                                         model->setUseBoostItem(7, false);
                                       }
                                       if (afterContinue) {
                                         currentTurn += 5;
                                         showCurrentTurn(true);
                                       }
                                     }),
                                     engine::DelayTime::create(0.3f), call([this] {
                                       // The marker and the filter are separate children of the
                                       // scene, and both must go: the filter carries the touch
                                       // listener that cancels an item.
                                       removeChildByTag(kTagFilterMarker);
                                       removeChildByTag(kTagFilter);
                                       removeChildByTag(kTagLock);
                                       dispatcher()->dispatchCustomEvent("returnZorder");
                                       hint();
                                       // Set last, so the rival waits until the player's board is
                                       // ready.
                                       rivalReady = true;
                                     })));
}

// Hands out the boosters over a shuffled list of cells. A spent booster uses up one more cell to
// clear its flag, and that cell stays unchanged. With boosters 4, 5 and 6 chosen, the first
// fitting cells become 30, then 10 or 11, then unchanged, 30, 30, unchanged, 50, and the eighth
// ends the loop. Clearing the flags keeps a later continue from placing the same boosters again.
void Puzzle::deployBoost() {
  BlocksManager* model = BlocksManager::getInstance();
  std::vector<BlockStruct> cells = model->getBlocks(false);
  // The list is a copy, and each entry keeps its own cell number in grid, so shuffling changes who
  // is chosen first and not where a piece stands.
  BoardRandom::shuffle(cells);

  int firstBooster = 0;   // cells taken by booster 4
  int secondBooster = 0;  // cells taken by booster 5
  for (BlockStruct& cell : cells) {
    // Only plain pieces of kinds 0 to 5 without an overlay are replaced. Obstacles, specials
    // already on the board and covered pieces are passed over.
    if (cell.color < 0 || cell.color > 5 || cell.type != 0) continue;
    int kind = -1;
    bool last = false;
    if (model->getUseBoostItem(4)) {
      if (firstBooster == 0) {
        kind = 30;
      } else if (firstBooster == 1) {
        kind = 10 + static_cast<int>(BoardRandom::next() % 2);
      } else {
        model->setUseBoostItem(4, false);
      }
      ++firstBooster;
    } else if (model->getUseBoostItem(5)) {
      if (secondBooster < 2)
        kind = 30;
      else
        model->setUseBoostItem(5, false);
      ++secondBooster;
    } else if (model->getUseBoostItem(6)) {
      kind = 50;
      model->setUseBoostItem(6, false);
    } else {
      // Reached once no booster flag is left. A third continue adds a piece of kind 50, a second
      // one of kind 30, and any other count adds nothing; the loop ends here either way.
      if (continueCount == 3)
        kind = 50;
      else if (continueCount == 2)
        kind = 30;
      last = true;
    }
    if (kind >= 0) {
      cell.color = kind;
      changePieceToBoost(cell.grid, kind);
    }
    if (last) break;
  }
  // The sprites were changed one by one above; this brings the model into line with them.
  model->setBlocks(cells);
}

void Puzzle::showHelp() {
  DataManager* store = DataManager::getInstance();
  for (const StageHelp& entry : kStageHelp) {
    if (entry.stage != stageNumber || store->getHelpFlg(entry.page)) continue;
    Help* help = Help::create();
    if (!help) return;
    addChild(help, kTagWindow, kTagWindow);
    help->createWindow(entry.page);
    // Stage 6 explains three things, one page after the other.
    if (entry.page == 12 || entry.page == 13) help->setCloseCallback([this] { showHelp(); });
    // The gift is added as the page opens, and the button is redrawn so its badge shows the new
    // stock.
    if (entry.giftItem >= 0) {
      store->addItemNum(entry.giftItem, 4);
      showItemBtn(entry.giftItem);
    }
    // One page for each call. Further pages of the same stage come through the close callback.
    return;
  }
}

void Puzzle::showHelpWindow(int page) {
  Help* help = Help::create();
  if (!help) return;
  addChild(help, kTagWindow, kTagWindow);
  help->createWindow(page);
  // The back key finds the window by this name.
  help->setName("helpwindow");
  help->setCloseCallback([this, page] {
    // Closing page 0, 1 or 2 opens the next one, so a call with 0 leads through pages 0 to 3.
    if (page <= 2) showHelpWindow(page + 1);
  });
}

// ============================================================================
// Board drawing
// ============================================================================

void Puzzle::showBg() {
  const Vec2 c = Utils::visibleCentre();
  const std::string file = Utils::numbered("images/bg_%04d_p.png", DataManager::getInstance()->getBgNum());
  engine::Sprite* bg = engine::Sprite::create(file);
  if (!bg) return;
  bg->setPosition(c);
  bg->setName("bgimage");
  addChild(bg, kTagBackground, kTagBackground);

  // Covers over the column tops hide new pieces while they drop in.
  BlocksManager* model = BlocksManager::getInstance();
  // The covers are cut from the background, whose rows count from the top while scene heights
  // count from the bottom. With a picture 1200 high and a top cell at 700, the cut starts at 1200
  // - 700 - 75 - 37 = 388 and ends at 460. That is 740 to 812 from the bottom, the strip one cell
  // above 700.
  const float height = bg->getContentSize().height;
  for (int column = 0; column < 9; ++column) {
    const int top = model->getColTop(column);
    // A column without a top cell gets no cover.
    if (top < 0) continue;
    const Vec2 p = cellPosition(top, false);
    if (engine::Sprite* cover =
            engine::Sprite::create(file, engine::Rect(p.x - 37, height - p.y - 75 - 37, 72, 72))) {
      cover->setPosition(p.x, p.y + 75);
      cover->setName("bgimage");
      addChild(cover, kTagCover, kTagCover);
    }
    // The same cut at the rival's scale: 26.25 is 75 times 0.35, and 13.125 is half of that.
    const Vec2 e = cellPosition(top, true);
    if (engine::Sprite* cover = engine::Sprite::create(
            file, engine::Rect(e.x - 13.125f, height - e.y - 26.25f - 13.125f, 25.25f, 24.25f))) {
      cover->setPosition(e.x, e.y + 26.25f);
      cover->setName("bgimage");
      addChild(cover, kTagRivalCover, kTagRivalCover);
    }
  }
}

void Puzzle::showBlockBg() {
  BlocksManager* model = BlocksManager::getInstance();
  for (const BlockStruct& cell : model->getBlocks(false)) {
    const int g = cell.grid;
    // Cells outside the board's shape get no ground, frame or button, which is what makes the
    // holes in the board.
    if (!model->isEnableGrid(g)) continue;
    const Vec2 at = cellPosition(g, false);
    // With nine cells in a row, odd and even alternate across and down alike, so the picture forms
    // a chessboard pattern.
    if (g % 2 == 0) {
      if (engine::Sprite* picture = engine::Sprite::create("images/puzzle_bg.png")) {
        picture->setPosition(at);
        addChild(picture, kTagCellPicture + g, kTagCellPicture + g);
      }
    }
    if (engine::Sprite* square = engine::Sprite::create()) {
      square->setTextureRect(engine::Rect(0, 0, 75, 75));
      square->setColor(kCellColour);
      square->setPosition(at);
      addChild(square, kTagCellSquare + g, kTagCellSquare + g);
    }
    showBlockBgFrame(cell, false);
    // Only the player's cells get a button; the rival's loop below draws the same ground without
    // one.
    addCellButton(g);
    showMoonExit(g, false);
    showStopBar(g, false);
  }
  for (const BlockStruct& cell : model->getBlocks(true)) {
    const int g = cell.grid;
    if (!model->isEnableGrid(g)) continue;
    const Vec2 at = cellPosition(g, true);
    if (engine::Sprite* picture = engine::Sprite::create("images/puzzle_bg.png")) {
      picture->setPosition(at);
      picture->setScale(0.35f);
      // The rival's board has the picture on each enabled cell and dims the even ones, where the
      // player's board leaves the odd ones out.
      if (g % 2 == 0) picture->setOpacity(100);
      addChild(picture, kTagRivalCellPicture + g, kTagRivalCellPicture + g);
    }
    if (engine::Sprite* square = engine::Sprite::create()) {
      square->setTextureRect(engine::Rect(0, 0, 26.25f, 26.25f));
      square->setColor(kCellColour);
      square->setPosition(at);
      addChild(square, kTagRivalCellSquare + g, kTagRivalCellSquare + g);
    }
    showBlockBgFrame(cell, true);
    showMoonExit(g, true);
    showStopBar(g, true);
  }
}

// Adds one border tile and its "_u" partner at the same place. Tile "c_1" loads
// puzzle_bg_waku_c_1.png and puzzle_bg_waku_c_1_u.png; the two differ in tag, so all partners lie
// on their own level.
void Puzzle::addFrameTile(const std::string& tile, int grid, bool rival, bool flipX, bool flipY) {
  const Vec2 at = cellPosition(grid, rival);
  const float scale = rival ? 0.35f : 1.0f;
  char file[64], shadow[64];
  std::snprintf(file, sizeof file, "images/puzzle_bg_waku_%s.png", tile.c_str());
  std::snprintf(shadow, sizeof shadow, "images/puzzle_bg_waku_%s_u.png", tile.c_str());
  const std::pair<const char*, int> layers[] = {{file, rival ? kTagRivalFrame : kTagFrame},
                                                {shadow, rival ? kTagRivalFrameShadow : kTagFrameShadow}};
  for (const auto& [picture, tag] : layers) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) continue;
    sprite->setPosition(at);
    sprite->setScale(scale);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    addChild(sprite, tag, tag);
  }
}

// Draws the border of one cell from its neighbours, where a negative number means no cell there.
// "w" lies along the top and bottom, "h" along the sides, and "c" closes an outer corner. Cell 0
// at the top left of a full board lacks U, L, UR and DL and gets w, c and w_1 along the top, then
// h and h_1 at the left.
void Puzzle::showBlockBgFrame(BlockStruct cell, bool rival) {
  const int g = cell.grid;
  // right, left, up, down, down-right, up-right, up-left, down-left
  const std::vector<int> n = BlocksManager::getInstance()->getGridNo(g, true);
  if (n.size() < 8) return;
  const int R = n[0], L = n[1], U = n[2], D = n[3], DR = n[4], UR = n[5], DL = n[7];
  auto tile = [&](const char* name, int at, bool flipX, bool flipY) {
    addFrameTile(name, at, rival, flipX, flipY);
  };

  // When the cell to the right has one above it, the edge ends in an inner corner. That corner
  // lies in the neighbour's square, so the tile is placed at R and not at g.
  if (U < 0) {
    tile("w", g, false, false);
    if (L < 0) tile("c", g, false, false);
    if (R < 0)
      tile("c", g, true, false);
    else if (UR < 0)
      tile("w_1", g, false, false);
    else
      tile("c_1", R, false, false);
  }
  // If L is missing but D and DL exist, no inner corner is drawn from here. Cell DL handles it:
  // nothing is above it, g is its upper right, and its own U < 0 case puts c_1 on D.
  if (L < 0) {
    tile("h", g, false, false);
    if (D < 0)
      tile("c", g, false, true);
    else if (DL < 0)
      tile("h_1", g, false, false);
  }
  if (R < 0) {
    tile("h", g, true, false);
    // Again an inner corner owned by a neighbour, this time in the square above.
    if (U >= 0 && UR >= 0) tile("c_1", U, true, true);
    if (D < 0)
      tile("c", g, true, true);
    else if (DR < 0)
      tile("h_1", g, true, false);
    else
      tile("c_1", D, true, false);
  }
  if (D < 0) {
    tile("w", g, false, true);
    if (R >= 0 && DR >= 0)
      tile("c_1", R, false, true);
    else if (R >= 0)
      tile("w_1", g, false, true);
  }
}

void Puzzle::showMoonExit(int grid, bool rival) {
  if (!FrameManager::getInstance()->getMoonExit(grid)) return;
  engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("bean_90_1.png");
  if (!marker) return;
  const float pitch = rival ? 26.25f : 75.0f;
  // The marker stands one cell below the exit, outside the cell where the moon piece leaves.
  const Vec2 at = cellPosition(grid, rival) - Vec2(0, pitch);
  marker->setPosition(at);
  if (rival) marker->setScale(0.35f);
  addChild(marker, kTagMoonExit + grid, kTagMoonExit + grid);
  // Sinks for 0.5 s and jumps back. Placing it at a fixed point rather than moving it back up
  // keeps rounding from adding up over the loops.
  marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(0.5f, Vec2(0, rival ? -3.5f : -10.0f)), engine::Place::create(at))));
}

void Puzzle::showStopBar(int grid, bool rival) {
  FrameManager* level = FrameManager::getInstance();
  for (MovePosition side : {MovePositionUp, MovePositionRight, MovePositionDown, MovePositionLeft}) {
    if (!level->isVisibleStopBar(grid, side)) continue;
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("on_bar_0.png");
    if (!bar) continue;
    bar->setPosition(cellPosition(grid, rival));
    // The bars of both boards share one tag, so the name is what tells them apart;
    // openCloseStopBar searches by it.
    bar->setName(rival ? "stopbar_e" : "stopbar");
    FrameManager::setRotate(bar, side);
    if (rival) bar->setScale(0.35f);
    addChild(bar, kTagStopBar, kTagStopBar);
  }
}

void Puzzle::openCloseStopBar(bool open, bool rival) {
  const char* frame = open ? "on_bar_1.png" : "on_bar_0.png";
  enumerateChildren(rival ? "stopbar_e" : "stopbar", [frame](engine::Node* node) {
    if (auto* bar = dynamic_cast<engine::Sprite*>(node)) bar->setSpriteFrame(frame);
    // Returning false lets the search go on, so every bar with the name is changed and not just
    // the first.
    return false;
  });
}

void Puzzle::showWarp() {
  FrameManager* level = FrameManager::getInstance();
  for (int c = 0; c < FrameManager::kCells; ++c) {
    const int d = level->getWarp(c);
    // A warp is stored at its source cell and gives the target cell; -1 means none.
    if (d == -1) continue;
    for (bool rival : {false, true}) {
      const float scale = rival ? 0.35f : 1.0f;
      // Both ends of a warp are filed under the source cell's tag, so a lookup by tag meets two
      // markers.
      const int tag = (rival ? kTagRivalWarp : kTagWarp) + c;
      const std::pair<const char*, int> ends[] = {{"on_warp_0.png", c}, {"on_warp_1.png", d}};
      for (const auto& [frame, cell] : ends) {
        engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(frame);
        if (!marker) continue;
        marker->setPosition(cellPosition(cell, rival));
        marker->setScale(scale);
        if (cell == d) marker->setFlippedY(true);
        addChild(marker, tag, tag);
        // Only the width pulses, between 0.8 and full; the height keeps the board's scale.
        marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.3f, scale * 0.8f, scale),
                                     engine::ScaleTo::create(0.3f, scale, scale))));
      }
    }
  }
}

// ============================================================================
// HUD drawing
// ============================================================================

void Puzzle::showItemBtn(int item) {
  if (item < 0 || item > 3) return;
  const int tag = kTagItemButton + item;
  removeChildByTag(tag);
  const Vec2 c = Utils::visibleCentre();
  // Indexed by item: item 3 stands at 175 and item 2 at 275, so from left to right the buttons
  // read 0, 1, 3, 2.
  static const float dx[] = {-25, 75, 275, 175};
  const Vec2 at(c.x + dx[item], c.y + 280);
  const int count = DataManager::getInstance()->getItemNum(item);

  engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("puzzle_header_item_bg.png");
  if (!bg) return;
  const engine::Size size = bg->getContentSize();
  const Vec2 middle(size.width / 2, size.height / 2);
  // A locked item is added as a bare picture and the function ends, so there is nothing to tap.
  if (count < 0) {
    if (engine::Sprite* lockIcon = engine::Sprite::createWithSpriteFrameName("puzzle_header_item_lock.png")) {
      lockIcon->setPosition(middle);
      bg->addChild(lockIcon);
    }
    bg->setPosition(at);
    addChild(bg, tag, tag);
    return;
  }
  if (engine::Sprite* icon =
          engine::Sprite::createWithSpriteFrameName(Utils::numbered("puzzle_header_item_%d.png", item))) {
    icon->setPosition(middle);
    bg->addChild(icon);
  }
  if (engine::Sprite* badge =
          engine::Sprite::createWithSpriteFrameName(count == 0 ? "badge_1.png" : "badge_0.png")) {
    badge->setPosition(70, 20);
    bg->addChild(badge);
    if (count > 0) {
      const bool many = count >= 100;
      if (engine::Label* number = TranslateManager::getInstance()->getLabel(
              many ? "99+" : std::to_string(count), many ? 16 : 24, kLight, kNumberFont)) {
        number->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(number);
      }
    }
  }
  auto* button = engine::MenuItemSprite::create(bg, bg, [this, item](engine::Ref*) { onItemTapped(item); });
  button->setName("item");
  button->setPosition(at);
  engine::Menu* menu = engine::Menu::create(button);
  // The menu sits at the origin, so the button's own position counts as a scene position. The tag
  // goes on the menu, and removing that removes the whole button.
  menu->setPosition(Vec2(0, 0));
  addChild(menu, tag, tag);
}

void Puzzle::showHeader() {
  const Vec2 c = Utils::visibleCentre();
  if (engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("puzzle_header_bg_0.png")) {
    bg->setPosition(c.x + 125, c.y + 350);
    addChild(bg, kTagHeader, kTagHeader);
  }
  if (engine::Sprite* balloon = engine::Sprite::createWithSpriteFrameName("puzzle_header_balloon.png")) {
    balloon->setPosition(c.x + 125, c.y + 400);
    addChild(balloon, kTagHeader, kTagHeader);
  }
  if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("puzzle_header_rival_0000_0.png")) {
    plate->setPosition(c.x + 125, c.y + 400);
    addChild(plate, kTagRivalHeader, kTagRivalHeader);
    if (engine::Sprite* move = engine::Sprite::createWithSpriteFrameName("puzzle_header_move.png")) {
      move->setPosition(330, 25);
      plate->addChild(move);
    }
  }
}

void Puzzle::showCurrentTurn(bool animate) {
  const Vec2 c = Utils::visibleCentre();
  const Vec2 at(c.x + 290, c.y + 360);
  auto* label = getChildByTag<engine::Label*>(kTagTurnLabel);
  // The first call only creates the label, even when an animation was asked for.
  if (!label) {
    label = TranslateManager::getInstance()->getLabel(std::to_string(currentTurn), 30, kLight, kNumberFont);
    if (!label) return;
    label->setAdditionalKerning(-2);
    label->setPosition(at);
    addChild(label, kTagTurnLabel, kTagTurnLabel);
    return;
  }
  if (!animate) {
    label->setString(std::to_string(currentTurn));
    return;
  }
  // The text changes while the label is at its smallest. The step reads currentTurn when it runs
  // and not when it was queued, so two quick changes both end on the latest number.
  label->runAction(
      engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.1f),
                               call([this, label] { label->setString(std::to_string(currentTurn)); }),
                               engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)));
  if (engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("puzzle_header_item_select.png")) {
    flash->setScale(0.7f);
    flash->setPosition(at);
    addChild(flash, kTagTurnFlash, kTagTurnFlash);
    flash->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f),
                                              engine::RemoveSelf::create()));
  }
}

void Puzzle::showConditions() {
  // Called again after every goal icon that lands: replace, never pile up.
  for (int tag : {kTagGoalIcon0, kTagGoalIcon1})
    while (engine::Node* old = getChildByTag(tag)) old->removeFromParent();

  FrameManager* level = FrameManager::getInstance();
  const Vec2 c = Utils::visibleCentre();
  const int first = level->getVConditionsColor(0);
  const int second = level->getVConditionsColor(1);
  if (first >= 0) {
    if (engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName(Utils::numbered("puzzle_mission_%02d.png", first))) {
      // The first icon stands at 240, or at 210 when a second goal needs its place at 270.
      icon->setPosition(c.x + 240 + (second >= 0 ? -30 : 0), c.y + 415);
      addChild(icon, kTagGoalIcon0, kTagGoalIcon0);
    }
  }
  if (second >= 0) {
    if (engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName(Utils::numbered("puzzle_mission_%02d.png", second))) {
      icon->setPosition(c.x + 270, c.y + 415);
      addChild(icon, kTagGoalIcon1, kTagGoalIcon1);
    }
  }
  // More than drawing: this call also sets the clear state once both goals are met.
  showConditionNums();
}

void Puzzle::showSettingBtn() {
  if (!DataManager::getInstance()->getTutorialEndFlg()) return;
  auto* button =
      engine::ui::Button::create("puzzle_setting.png", "", "", engine::ui::Widget::TextureResType::PLIST);
  if (!button) return;
  engine::Director* d = engine::Director::getInstance();
  const Vec2 corner = d->getVisibleOrigin() + Vec2(d->getVisibleSize().width, d->getVisibleSize().height);
  button->setAnchorPoint(Vec2(1, 1));
  button->setPosition(corner);
  button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // Disabled for one second, so a double tap does not open the panel twice.
    button->setEnabled(false);
    button->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                               call([button] { button->setEnabled(true); })));
    showSetting();
    AudioManager::getInstance()->playSE("se/click.mp3", 1);
  });
  addChild(button, kTagSettingButton, kTagSettingButton);
}

void Puzzle::showRabit() {
  Rabit* rabbit = Rabit::create(DataManager::getInstance()->getCurrentRabit(), 0.19f);
  if (!rabbit) return;
  const Vec2 c = Utils::visibleCentre();
  rabbit->setPosition(c.x + 180, c.y + 325);
  addChild(rabbit, kTagRabit, kTagRabit);
  rabbit->startBattleAnimation();
}

void Puzzle::showEnemy() {
  Enemy* enemy = Enemy::create(DataManager::getInstance()->getEnemyNumber(stageNumber), 0.19f);
  if (!enemy) return;
  const Vec2 c = Utils::visibleCentre();
  enemy->setPosition(c.x - 40, c.y + 325);
  addChild(enemy, kTagEnemy, kTagEnemy);
  enemy->startBattleAnimation();
}

// Creates the label at the first call and only rewrites it later, so it can be called often. One
// decimal is shown, as in "3.0".
void Puzzle::showTime() {
  char text[32];
  std::snprintf(text, sizeof text, "%2.1f", rivalWaitTime);
  if (auto* label = getChildByTag<engine::Label*>(kTagTimeLabel)) {
    label->setString(text);
    return;
  }
  engine::Label* label = TranslateManager::getInstance()->getLabel(text, 26, kLight, "");
  if (!label) return;
  const Vec2 c = Utils::visibleCentre();
  label->setPosition(c.x - 45, c.y + 432);
  addChild(label, kTagTimeLabel, kTagTimeLabel);
}

void Puzzle::showFilter() {
  // A second filter would stack another dark sheet and another touch listener.
  if (getChildByTag(kTagFilter)) return;
  const Vec2 topRight = cellPosition(8, false);
  const Vec2 bottomLeft = cellPosition(72, false);
  engine::Sprite* marker = engine::Sprite::create();
  if (!marker) return;
  // The invisible marker spans the board and serves only to test whether a touch lies on it. At a
  // pitch of 75 its sides are 8 * 75 + 75 = 675.
  marker->setTextureRect(engine::Rect(0, 0, topRight.x + 75 - bottomLeft.x, topRight.y + 75 - bottomLeft.y));
  marker->setColor(engine::Color3B(255, 0, 0));
  marker->setName("bgfilter");
  marker->setPosition(cellPosition(40, false));
  marker->setOpacity(0);
  addChild(marker, kTagFilterMarker, kTagFilterMarker);

  engine::Rect area(0, 0, getContentSize().width, getContentSize().height);
  // The dark sheet takes the size of the background picture, or of the scene if there is none.
  if (auto* bg = getChildByTag<engine::Sprite*>(kTagBackground)) area = bg->getTextureRect();
  engine::Sprite* filter = engine::Sprite::create();
  if (!filter) return;
  filter->setTextureRect(area);
  filter->setColor(engine::Color3B(0, 0, 0));
  filter->setPosition(area.size.width / 2, area.size.height / 2);
  filter->setOpacity(0);
  addChild(filter, kTagFilter, kTagFilter);
  filter->runAction(engine::FadeTo::create(0.5f, 100));

  auto* listener = engine::EventListenerTouchOneByOne::create();
  engine::WeakRef<engine::Sprite> board(marker);
  listener->onTouchBegan = [board](engine::Touch* touch, engine::Event*) {
    engine::Sprite* m = board.get();
    // A touch on the board is not claimed here, so the cells still receive it. One outside is
    // claimed, and its end cancels the item in use. With the marker gone, each touch counts as
    // outside.
    return !m || !m->getBoundingBox().containsPoint(touch->getLocation());
  };
  listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { cancelUseItem(); };
  dispatcher()->addEventListenerWithSceneGraphPriority(listener, filter);
}

// ============================================================================
// Goals and the duel gauges
// ============================================================================

void Puzzle::showConditionNums() {
  FrameManager* level = FrameManager::getInstance();
  BlocksManager* model = BlocksManager::getInstance();
  const Vec2 c = Utils::visibleCentre();
  const bool two = level->getVConditionsColor(1) >= 0;
  // A slot without a goal stays at 0 and so counts as met in the check at the end.
  int remaining[2] = {0, 0};
  for (int goal : {0, 1}) {
    if (level->getVConditionsColor(goal) < 0) break;
    remaining[goal] = level->getVConditionsNum(goal) - getGoalCount(goal, false);
    const float offset = two ? (goal == 0 ? -30.0f : 30.0f) : 0.0f;
    const Vec2 at(c.x + 260 + offset, c.y + 405);
    // Collecting past the goal gives a negative rest: 22 of 20 leaves -2, which also shows the
    // done mark. The mark is added once and then found by its tag.
    if (remaining[goal] < 1) {
      removeChildByTag(kTagGoalCount + goal);
      if (!getChildByTag(kTagGoalDone + goal)) {
        if (engine::Sprite* done = engine::Sprite::createWithSpriteFrameName("puzzle_header_comp.png")) {
          done->setPosition(at);
          addChild(done, kTagGoalDone + goal, kTagGoalDone + goal);
        }
      }
    } else if (auto* label = getChildByTag<engine::Label*>(kTagGoalCount + goal)) {
      label->setString(std::to_string(remaining[goal]));
    } else if (engine::Label* created = TranslateManager::getInstance()->getLabel(
                   std::to_string(remaining[goal]), 20, kLight, "")) {
      created->setPosition(at);
      addChild(created, kTagGoalCount + goal, kTagGoalCount + goal);
    }
  }
  // The player's finish also clears a lose state the rival may have set earlier. Once the clear
  // state is set, neither this branch nor the rival's check changes it again.
  if (remaining[0] < 1 && remaining[1] < 1 && model->getClearState() == 0) {
    model->setLoseState(0);
    model->setClearState(1);
  }
  showHp();
}

void Puzzle::showHp() {
  BlocksManager* model = BlocksManager::getInstance();
  const Vec2 c = Utils::visibleCentre();

  // Both sides are measured against the same level goals, each with its own counts.
  const GoalRules::Goals goals = levelGoals();
  const float progress[2] = {
      GoalRules::progress(goals, {getGoalCount(0, false), getGoalCount(1, false)}),
      GoalRules::progress(goals, {getGoalCount(0, true), getGoalCount(1, true)}),
  };

  for (int side : {0, 1}) {
    const bool rival = side == 1;
    auto* bar = getChildByTag<engine::ProgressTimer*>(kTagGaugeBar + side);
    engine::Sprite* icon = getChildByTag<engine::Sprite*>(kTagGaugeIcon + side);
    // The first call builds the gauge, and later calls update its icon and fill.
    if (!bar) {
      const Vec2 at(c.x + (rival ? 50 : 115), c.y + 325);
      if (engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("puzzle_header_hp_bg.png")) {
        bg->setAnchorPoint(Vec2(0.5f, 0));
        bg->setPosition(at);
        addChild(bg, kTagGaugeBg + side, kTagGaugeBg + side);
      }
      icon = engine::Sprite::createWithSpriteFrameName(rival ? "puzzle_header_hp_r.png"
                                                             : "puzzle_header_hp_p.png");
      if (icon) {
        icon->setAnchorPoint(Vec2(0.5f, 0));
        icon->setPosition(at);
        addChild(icon, kTagGaugeIcon + side, kTagGaugeIcon + side);
      }
      engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("puzzle_header_hp_bar.png");
      bar = fill ? engine::ProgressTimer::create(fill) : nullptr;
      if (bar) {
        fill->setColor(rival ? engine::Color3B(235, 158, 158) : engine::Color3B(145, 198, 210));
        bar->setType(engine::ProgressTimer::Type::BAR);
        // The midpoint at the bottom and a change rate in height alone make the bar rise and fall
        // from its foot, keeping its width.
        bar->setMidpoint(Vec2(0, 0));
        bar->setBarChangeRate(Vec2(0, 1));
        bar->setAnchorPoint(Vec2(0.5f, 0));
        bar->setPosition(at);
        addChild(bar, kTagGaugeBar + side, kTagGaugeBar + side);
      }
    }
    // The player's gauge empties as the rival gets on, and the other way round.
    const float value = 100.0f - progress[rival ? 0 : 1];
    if (!rival) {
      // An empty gauge with no clear yet means the rival has met the goals. The flashing edges and
      // the looping sound start once, guarded by the tag of the first edge, although this function
      // runs after each counted piece.
      if (value <= 0 && model->getClearState() == 0) {
        if (icon) icon->setSpriteFrame("puzzle_header_hp_lose.png");
        if (!getChildByTag(kTagTimeUp)) {
          engine::Director* d = engine::Director::getInstance();
          const Vec2 origin = d->getVisibleOrigin();
          const engine::Size size = d->getVisibleSize();
          for (int edge : {0, 1}) {
            engine::Sprite* frame = engine::Sprite::create("images/bg_timeup.png");
            if (!frame) continue;
            if (edge == 0) {
              frame->setFlippedX(true);
              frame->setAnchorPoint(Vec2(0, 0.5f));
              frame->setPosition(origin.x, c.y);
            } else {
              frame->setAnchorPoint(Vec2(1, 0.5f));
              frame->setPosition(origin.x + size.width, c.y);
            }
            frame->setOpacity(0);
            addChild(frame, kTagTimeUp + edge, kTagTimeUp + edge);
            frame->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
          }
          // The sound loops, so its id is kept; without it the loop could not be stopped on its
          // own.
          loseSoundId = AudioManager::getInstance()->playSE("se/puzzle_lose.mp3", 1, true);
        }
        if (auto* rabbit = getChildByTag<CharaBase*>(kTagRabit)) rabbit->lose();
      } else {
        // Also the way back: when the player does clear the stage after the rival finished, the
        // normal icon returns and the edges are removed.
        if (icon) icon->setSpriteFrame("puzzle_header_hp_p.png");
        removeChildByTag(kTagTimeUp);
        removeChildByTag(kTagTimeUp + 1);
      }
    } else if (value <= 0) {
      if (icon) icon->setSpriteFrame("puzzle_header_hp_lose.png");
      if (auto* rabbit = getChildByTag<Rabit*>(kTagRabit)) rabbit->win();
      if (auto* enemy = getChildByTag<CharaBase*>(kTagEnemy)) enemy->lose();
    } else if (icon) {
      icon->setSpriteFrame("puzzle_header_hp_r.png");
    }
    if (bar) bar->setPercentage(value);
  }
}

// ============================================================================
// Steps carried out by the rest of the play scene
// ============================================================================

void Puzzle::blockActionStart(int cell, bool rival) { (rival ? busyE : busy)[cell] = true; }

// Takes note that a cell's piece has finished and starts the next fall once the whole board is
// quiet. With cells 3 and 12 busy, the end of 3 only clears its mark; the end of 12 finds nothing
// busy and schedules downBlocks with 12 as the last cell.
void Puzzle::blockActionEnd(int cell, bool rival) {
  // A stage that has ended hears nothing from its pieces' last moments.
  if (playStopped) return;
  std::map<int, bool>& cells = rival ? busyE : busy;
  // An end owed from before the busy map was emptied changes nothing.
  if (!cells[cell]) return;
  cells[cell] = false;
  for (int g = 0; g < FrameManager::kCells; ++g) {
    auto found = cells.find(g);
    if (found != cells.end() && found->second) return;
  }
  const std::string key = rival ? "downBlocks_1" : "downBlocks_0";
  // The timer key is shared with downBlocks and settleWhenIdle, so a board has one such step
  // pending at a time.
  if (isScheduled(key)) return;
  scheduleOnce([this, rival, cell](float) { downBlocks(rival ? kTagEBlock : kTagBlock, cell); },
               0.2f * BlocksManager::getInstance()->getSpeedMag(), key);
}

bool Puzzle::isBusy(int cell, bool rival) const {
  const std::map<int, bool>& cells = rival ? busyE : busy;
  auto found = cells.find(cell);
  return found != cells.end() && found->second;
}

void Puzzle::incAndShowClearAddCoin() {
  // Counted even when the window is not open; the label is only a view of the number.
  ++clearCoin;
  if (engine::Node* window = getChildByTag(kTagClearCoinWindow)) {
    if (auto* label = window->getChildByName<engine::Label*>("label"))
      label->setString(std::to_string(clearCoin));
  }
}

// ============================================================================
// Match resolution
// ============================================================================

namespace {

// A leaving piece gets one of these tags in place of its board tag. pieceAt then no longer finds
// it, and a new piece can take the cell while the old one is still fading.
constexpr int kTagRemoved = 1214;       // + cell: a player piece playing its exit
constexpr int kTagRemovedRival = 2221;  // + cell: a rival piece playing its exit
constexpr int kTagFlash = 3915;
constexpr int kZBreak = 3505;
constexpr int kTagGoalFlight = 3504;
constexpr int kTagKiraOut = 609;
constexpr float kRivalEffectScale = 0.35f;

engine::Animation* frames(const char* pattern, int first, int last, float delay) {
  const std::vector<engine::SpriteFrame*>& list =
      engine::SpriteFrameCache::getInstance().getSpriteFrameSequence(pattern, first, last);
  // An empty list gives nullptr, which animate turns into a plain wait.
  return list.empty() ? nullptr : engine::Animation::createWithSpriteFrames(list, delay);
}

engine::FiniteTimeAction* animate(const char* pattern, int first, int last, float delay) {
  engine::Animation* animation = frames(pattern, first, last, delay);
  // Without its frames an effect still takes its time.
  if (!animation) return engine::DelayTime::create(delay * static_cast<float>(last - first + 1));
  return engine::Animate::create(animation);
}

engine::Action* atBoardSpeed(engine::ActionInterval* action) {
  return engine::Speed::create(action, BlocksManager::getInstance()->getSpeed());
}

bool isRivalBoard(kTag board) { return board == kTagEBlock; }

}  // namespace

// The single way from a cell to its sprite. It gives nullptr for a number off the board, for an
// empty cell and for a node that is not a piece, so callers must check.
BlockBase* Puzzle::pieceAt(int cell, kTag board) {
  if (cell < 0 || cell >= FrameManager::kCells) return nullptr;
  return dynamic_cast<BlockBase*>(getChildByTag(board + cell));
}

// Carries out one move: first the ordinary matches at both cells, then the effect of any special
// that was moved. `to` may be negative when only one cell is concerned. The player's side also
// closes the input and ends the item in use; the rival's move leaves both alone.
void Puzzle::removeBlocks(int from, int to, kTag board) {
  BlocksManager* model = BlocksManager::getInstance();
  const bool rival = isRivalBoard(board);
  int item = -1;
  if (!rival) {
    lock(10);
    dispatcher()->dispatchCustomEvent("cardUnBlink");
    dispatcher()->dispatchCustomEvent("removeHint");
    // Read before it is reset below, because the rest of the function still needs to know which
    // item caused the move.
    item = model->getUseItem();
    if (item >= 0)
      if (engine::Node* button = getChildByTag(kTagItemButton + item))
        button->setLocalZOrder(kTagItemButton + item);
    removeChildByTag(kTagKira);
    model->setUseItem(-1);
    // Tells downBlocks that pieces have gone, so its next call plans a fall instead of treating
    // the board as at rest.
    settled = false;
  } else {
    settledE = false;
  }
  resetCmb(rival);

  // The two pieces are read again for the special rule, whatever the
  // matches do to them meanwhile.
  engine::RefPtr<BlockBase> fromPiece(pieceAt(from, board));
  engine::RefPtr<BlockBase> toPiece(to >= 0 ? pieceAt(to, board) : nullptr);
  auto kindOf = [](const engine::RefPtr<BlockBase>& piece) {
    return piece ? piece->getBlockStruct().color : PieceKind::kNone;
  };
  const bool colourBomb =
      kindOf(fromPiece) == PieceKind::kColourBomb || kindOf(toPiece) == PieceKind::kColourBomb;

  int spawned = -1;
  bool acted = false;
  for (int c : {from, to}) {
    if (c < 0) continue;
    // Read from the model anew on each pass, so cells the first match has just emptied cannot be
    // counted again for the second.
    const BlockStruct cell = model->getBlock(c, rival);
    if (cell.color < 0 || cell.color > PieceKind::kCollectible) continue;
    std::vector<int> match = model->getMatch(rival, cell);
    std::sort(match.begin(), match.end(), std::greater<int>());
    // A cell whose stage is not 0 never earns a special; its match is removed as a plain group.
    const int earned = cell.stage != 0 ? -1 : model->getNewBlockColor(match);
    // A moved colour bomb decides what goes, so ordinary matches are skipped. Item 3 triggers no
    // special and keeps them.
    if (item != 3 && colourBomb) continue;
    if (earned >= PieceKind::kColumnLine) {
      spawnSpBlock(c, match, board, false);
      acted = true;
      spawned = c;
    } else if (!match.empty()) {
      removeGroup(match, board);
      acted = true;
    }
  }

  // The next fall is normally started by the last piece to finish. If item 3 removed nothing, no
  // piece will report, so the fall step is called directly and gets the board out of its lock.
  if (item == 3) {
    if (!acted) downBlocks(board, -1);
    return;
  }
  // `spawned` names the cell where this same move has just made a special, or -1, so the effect
  // can tell the new piece from the old ones.
  switch (ResolutionRules::special(kindOf(fromPiece), kindOf(toPiece))) {
    case ResolutionRules::Special::ColourBomb:
      execSpBlock5(from, to, board);
      break;
    case ResolutionRules::Special::Airplane:
      execSpBlockAirPlane(from, to, board, spawned);
      break;
    case ResolutionRules::Special::Bomb:
      execSpBlockBom(fromPiece ? fromPiece->getBlockStruct() : BlockStruct{from, 0, to, 0},
                     toPiece ? toPiece->getBlockStruct() : BlockStruct{from, 0, to, 0}, board, spawned);
      break;
    case ResolutionRules::Special::Line:
      execSpBlock4(from, to, board, spawned);
      break;
    case ResolutionRules::Special::None:
      break;
  }
}

void Puzzle::removeGroup(const std::vector<int>& group, kTag board) {
  BlocksManager* model = BlocksManager::getInstance();
  for (int g : group) {
    // The model's cell is handled first, so the neighbour rules inside removeBlockOf see the board
    // without this piece.
    model->removeGrid(g, isRivalBoard(board));
    removeBlockOf(g, true, board, true, false, group);
  }
}

// Turns a match into one special piece at `cell`. The matched pieces fly there and vanish while
// the new one grows in their place. The model is emptied cell by cell before the new piece is
// entered, and the cells are passed by value because the flight callbacks use them later.
void Puzzle::spawnSpBlock(int cell, std::vector<int> cells, kTag board, bool) {
  BlocksManager* model = BlocksManager::getInstance();
  const bool rival = isRivalBoard(board);
  const Vec2 centre = cellPosition(cell, rival);
  for (int g : cells) {
    engine::RefPtr<BlockBase> piece(pieceAt(g, board));
    model->removeGrid(g, rival);
    if (!piece) continue;
    // A piece with a stage, and the one already standing at the target, do not travel; they leave
    // where they are.
    if (piece->getBlockStruct().stage >= 1 || g == cell) {
      removeBlockOf(g, false, board, true, false, cells);
      continue;
    }
    // The others fly into the new special.
    if (engine::Sprite* trail = engine::Sprite::createWithSpriteFrameName("piece_move_00.png")) {
      trail->setPosition(Vec2(piece->getContentSize().width / 2, piece->getContentSize().height / 2));
      piece->addChild(trail);
      trail->runAction(atBoardSpeed(engine::Sequence::create(animate("piece_move_%02d.png", 0, 11, 0.05f),
                                                             engine::RemoveSelf::create())));
    }
    showKiraAnimation(g, rival, 0);
    // Flight time is the distance over 1000, at most 0.3 s: two cells, 150 apart, take 0.15 s, and
    // from 300 on it stays at 0.3 s.
    const float distance = cellPosition(g, rival).distance(centre);
    piece->runAction(engine::Sequence::create(
        engine::MoveTo::create(std::min(distance / 1000.0f, 0.3f), centre),
        call([this, g, board, cells] { removeBlockOf(g, false, board, true, false, cells); }),
        engine::RemoveSelf::create()));
  }

  // Worked out from the cell list, not the board, so it still holds after the cells were emptied.
  const int kind = model->getNewBlockColor(cells);
  const BlockStruct made = model->getNewBlockStruct(cell, rival, kind, false);
  BlockBase* special = rival ? static_cast<BlockBase*>(EBlock::create(made)) : Block::create(made);
  if (!special) return;
  const Vec2 at = cellPosition(made.grid, rival);
  special->setPosition(at);
  special->setScale(0);
  addChild(special, board + made.grid, board + made.grid);
  const float s = special->getBaseScale();
  // Waits 0.3 s, the longest flight time, before it grows. The action is tracked, so the board
  // does not fall until the special is in place. A rival piece of base scale 0.35 swells to 0.49
  // and settles back.
  special->runSpeedAction(
      engine::Sequence::create(engine::DelayTime::create(0.3f), call([rival] {
                                 if (!rival)
                                   AudioManager::getInstance()->playSE("se/puzzle_special.mp3", 1, false);
                               }),
                               engine::ScaleTo::create(0.2f, 1.4f * s), engine::ScaleTo::create(0.2f, s)),
      true);
  if (engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("special_00.png")) {
    if (rival) flash->setScale(kRivalEffectScale);
    flash->setPosition(at);
    addChild(flash, kTagFlash, kTagFlash);
    flash->runAction(atBoardSpeed(
        engine::Sequence::create(animate("special_%02d.png", 0, 14, 0.05f), engine::RemoveSelf::create())));
  }
}

void Puzzle::removeBlock(int cell, bool withBreak, kTag board, bool tracked, bool skipNeighbours) {
  removeBlockOf(cell, withBreak, board, tracked, skipNeighbours, {});
}

// Applies one hit to the sprite in a cell. The rules decide whether an overlay goes, the piece
// wears down, a moon stays or the piece leaves; only a leaving piece reaches the neighbours, the
// goals and the exit animation. `tracked` says whether the board waits for the animation, and
// `group` is the match it belongs to, for the neighbour rules.
void Puzzle::removeBlockOf(int cell, bool withBreak, kTag board, bool tracked, bool skipNeighbours,
                           const std::vector<int>& group) {
  BlocksManager* model = BlocksManager::getInstance();
  FrameManager* level = FrameManager::getInstance();
  const bool rival = isRivalBoard(board);
  AudioManager* audio = AudioManager::getInstance();

  if (BlockBase* piece = pieceAt(cell, board)) {
    const BlockStruct own = piece->getBlockStruct();
    const int kind = own.color;
    if (!rival) audio->playSE(ResolutionRules::hitSound(own), 1, false);
    // Even a hit that leaves the piece standing runs a short action. If tracked, its end is what
    // lets the board go on; without it a move that only broke overlays would wait for a report
    // that never comes.
    auto shortWait = [&] { piece->runSpeedAction(engine::DelayTime::create(0.05f), tracked); };
    switch (ResolutionRules::hit(own, level->getMoonExit(own.grid))) {
      case ResolutionRules::Hit::Overlay:
        // Has to run before removeChain, because the colour of the falling bits is chosen from the
        // overlay the piece still has.
        animationFall(cell, board);
        piece->removeChain();
        shortWait();
        return;
      case ResolutionRules::Hit::MoonStays:
        shortWait();
        return;
      case ResolutionRules::Hit::Worn:
        animationFall(cell, board);
        // Wear lowers the kind by one, for example from 103 to 102, and the piece stays in its
        // cell.
        piece->changeColor(kind - 1);
        shortWait();
        return;
      case ResolutionRules::Hit::Removed:
        break;
    }
    if (kind == PieceKind::kMoon && !rival) audio->playSE("se/puzzle_moon.mp3", 1, false);
    if (PieceKind::isObstacle(kind)) animationFall(cell, board);

    // Neighbours are hit through removeBlock with tracking off, so the board does not wait for
    // them. Their own neighbours are asked in turn, since skipNeighbours is false there;
    // skipNeighbours on the first call stops the whole spread.
    if (!skipNeighbours)
      for (const ResolutionRules::NeighbourHit& hit :
           ResolutionRules::neighbourHits(*model, rival, cell, kind, group)) {
        model->removeGrid(hit.cell, rival);
        removeBlock(hit.cell, hit.withBreak, board, false, false);
      }

    // Goals: the count is taken now; the flying icon only shows it.
    std::map<int, int>& counts = rival ? goalCountE : goalCount;
    GoalRules::Counts tally{counts[0], counts[1]};
    // The rival's pieces are counted like the player's, but no icon flies for them.
    const bool flies = GoalRules::count(levelGoals(), tally, kind) && !rival;
    counts[0] = tally[0];
    counts[1] = tally[1];
    // From here on the cell counts as free for pieceAt.
    piece->setTag(cell + (rival ? kTagRemovedRival : kTagRemoved));
    // The rival's goals are checked at once. The player's are checked when the icon lands, as
    // flyGoalIcon then calls showConditions.
    if (rival) showConditionNumsE();

    const float s = piece->getBaseScale();
    if (ResolutionRules::breaks(kind, withBreak)) {
      piece->setLocalZOrder(kZBreak);
      // The piece swells, shrinks to a tenth, takes the bean's colour and plays six burst frames
      // of 0.02 s. The zero-length steps put tint and size right before the first frame.
      piece->runSpeedAction(
          engine::Sequence::create({engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.1f, 1.2f * s),
                                    engine::ScaleTo::create(0.1f, 0.1f * s),
                                    engine::TintTo::create(0, BlockBase::getBeanColor(kind)),
                                    engine::ScaleTo::create(0, s), animate("break_%02d.png", 0, 5, 0.02f),
                                    call([this, rival, kind] {
                                      // The three extra moves of a bonus piece come after its
                                      // burst, for the player's board only.
                                      if (!rival && kind == PieceKind::kBonusTurn) {
                                        currentTurn += 3;
                                        showCurrentTurn(true);
                                      }
                                    }),
                                    engine::RemoveSelf::create()}),
          tracked);
    } else {
      // Hidden at once but kept for 0.3 s, so a piece without a burst still takes up time in the
      // move.
      piece->runSpeedAction(
          engine::Sequence::create(engine::FadeOut::create(0), engine::DelayTime::create(0.3f),
                                   engine::RemoveSelf::create()),
          tracked);
    }
    if (withBreak) showKiraAnimation(cell, rival, 0.5f);
    if (flies) flyGoalIcon(piece, kind);
  }

  // Each hit that gets this far scores one point, also in a cell without a sprite. Hits that
  // returned above, on an overlay, a staying moon or a worn piece, score nothing.
  if (rival)
    model->setEScore(model->getEScore() + 1);
  else
    model->setScore(model->getScore() + 1);
  showCmb(rival);
}

void Puzzle::flyGoalIcon(BlockBase* piece, int kind) {
  engine::Sprite* icon =
      engine::Sprite::createWithSpriteFrameName(Utils::numbered("puzzle_mission_%02d.png", kind));
  // Without a picture to fly, the goals are brought up to date at once. Skipping this would also
  // skip the check that ends the stage.
  if (!icon) {
    showConditions();
    return;
  }
  const Vec2 from = piece->getPosition();
  engine::Node* goal = getChildByTag(
      kind == FrameManager::getInstance()->getVConditionsColor(0) ? kTagGoalIcon0 : kTagGoalIcon1);
  // If the goal's icon is missing, the flight ends where it began, and the callback still runs.
  const Vec2 t = goal ? goal->getPosition() : from;
  const float a = static_cast<float>(BoardRandom::below(200));
  const float b = static_cast<float>(BoardRandom::below(50));
  const float c = static_cast<float>(BoardRandom::below(200));
  const float d = static_cast<float>(BoardRandom::below(50));
  icon->setPosition(from);
  addChild(icon, kTagGoalFlight, kTagGoalFlight);
  // Both control points lie to the left of and below the goal, 150 and 250 down plus a random
  // part, so icons that leave together spread out and then rise to the same spot.
  engine::BezierConfig path{Vec2(t.x - a, t.y - 150 - b), Vec2(t.x - c, t.y - 250 - d), t};
  icon->runAction(engine::Sequence::create(engine::BezierTo::create(0.6f, path),
                                           call([this] { showConditions(); }), engine::RemoveSelf::create()));
}

void Puzzle::showKiraAnimation(int cell, bool rival, float delay) {
  engine::Sprite* kira = engine::Sprite::createWithSpriteFrameName("out_00.png");
  if (!kira) return;
  if (rival) kira->setScale(kRivalEffectScale);
  // Hidden until the delay is over, as its first frame would otherwise stand on the board
  // meanwhile.
  kira->setVisible(false);
  kira->setPosition(cellPosition(cell, rival));
  addChild(kira, kTagKiraOut, kTagKiraOut);
  kira->runAction(atBoardSpeed(
      engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                               animate("out_%02d.png", 0, 7, 0.1f), engine::RemoveSelf::create())));
}

void Puzzle::animationFall(int cell, kTag board) {
  const bool rival = isRivalBoard(board);
  BlockBase* piece = pieceAt(cell, board);
  // A cell may have no sprite any more; its kind and overlay then come from the model.
  const BlockStruct own =
      piece ? piece->getBlockStruct() : BlocksManager::getInstance()->getBlock(cell, rival);
  const int kind = own.color;
  engine::Color3B tint(161, 118, 38);
  const float s = rival ? kRivalEffectScale : 1.0f;
  // The kind is tested before the overlay, so a piece of these kinds keeps its own tint even when
  // covered. These four jerk 10 to the right and back; 101 to 103 below shrink to 0.7 and return.
  if (kind == 111 || kind == 112 || kind == 121 || kind == 122) {
    tint = engine::Color3B(255, 229, 195);
    if (piece) {
      const Vec2 home = cellPosition(cell, rival);
      piece->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, home + Vec2(10, 0)),
                                                engine::MoveTo::create(0.1f, home)));
    }
  } else if (kind >= 101 && kind <= 103) {
    if (piece)
      piece->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.7f * s),
                                                engine::ScaleTo::create(0.1f, s)));
  } else if (own.type == Overlay::kJelly) {
    tint = engine::Color3B(219, 172, 231);
  } else if (own.type == Overlay::kFrozen) {
    tint = engine::Color3B(255, 255, 255);
  } else if (own.type == Overlay::kChain) {
    tint = engine::Color3B(232, 232, 232);
  }
  engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName("fall_00.png");
  if (!effect) return;
  if (rival) effect->setScale(kRivalEffectScale);
  effect->setColor(tint);
  effect->setPosition(cellPosition(cell, rival));
  addChild(effect, kTagFlash, kTagFlash);
  effect->runAction(
      engine::Sequence::create(animate("fall_%02d.png", 0, 4, 0.1f), engine::RemoveSelf::create()));
}

void Puzzle::showConditionNumsE() {
  BlocksManager* model = BlocksManager::getInstance();
  const GoalRules::Counts rivalCounts{getGoalCount(0, true), getGoalCount(1, true)};
  // The rival's finish counts only while the player has not cleared. It marks the state and leaves
  // the rest to atRest, so a player's move under way still runs to its end and can yet meet the
  // goals.
  if (model->getClearState() == 0 && GoalRules::met(levelGoals(), rivalCounts)) model->setLoseState(1);
  showHp();
}

void Puzzle::settleWhenIdle(kTag board) {
  const bool rival = isRivalBoard(board);
  for (int cell = 0; cell < FrameManager::kCells; ++cell)
    if (isBusy(cell, rival)) return;
  scheduleOnce([this, board](float) { downBlocks(board, -1); },
               0.2f * BlocksManager::getInstance()->getSpeedMag(), rival ? "downBlocks_1" : "downBlocks_0");
}

// ============================================================================
// Falls, refills and cascades
// ============================================================================

void Puzzle::resetCmb(bool rival) {
  if (rival) {
    // A chain starts at 1 and each planned fall adds one. The best chain is kept for the player
    // only.
    cmbE = 1;
  } else {
    cmb = 1;
    cmbMax = 1;
  }
}

void Puzzle::incCmb(bool rival) { (rival ? cmbE : cmb) += 1; }

// Brings one board a step closer to rest. If cells are empty and no fall has been played yet, it
// plans one and plays it, leaving the settled flag true. When those moves end it is called again,
// sees the flag and goes to atRest. There the flag is reset, so that a further match starts the
// cycle anew.
void Puzzle::downBlocks(kTag board, int lastCell) {
  BlocksManager* model = BlocksManager::getInstance();
  FrameManager* level = FrameManager::getInstance();
  const bool rival = isRivalBoard(board);
  bool& flag = rival ? settledE : settled;
  const bool wasSettled = flag;
  openCloseStopBar(true, rival);
  // Counted before the leaving pieces below are removed. A board that is full apart from them goes
  // to atRest first, and the fall follows when their exits end.
  const size_t empty = model->getEmptyGrid(model->getBlocks(rival)).size();

  // Moon pieces on a moon exit and captives set free leave now.
  bool pieceLeft = false;
  for (int cell = 0; cell < FrameManager::kCells; ++cell) {
    const BlockStruct b = model->getBlock(cell, rival);
    // A captive leaves as soon as its stage is 0; a moon leaves only from a cell marked as an
    // exit.
    if ((b.color == PieceKind::kMoon && level->getMoonExit(cell)) ||
        (b.color == PieceKind::kCaptive && b.stage == 0)) {
      model->removeGrid(cell, rival);
      removeBlock(cell, false, board, true, false);
      pieceLeft = true;
    }
  }
  // Either a fall has just ended or there is nothing to fill.
  if (wasSettled || empty == 0) {
    atRest(board, pieceLeft);
    return;
  }

  (rival ? callCountE : callCount) = static_cast<int>(empty);
  flag = false;
  incCmb(rival);
  // The planner works on the model alone, so what it cannot see there is handed over: the moves
  // left, the warps, which cells have a sprite and the state of the second goal.
  FallPlanner::Input input;
  input.rival = rival;
  input.currentTurn = currentTurn;
  for (int cell = 0; cell < FrameManager::kCells; ++cell) input.warps[cell] = level->getWarp(cell);
  input.pieces.resize(FrameManager::kCells);
  for (int cell = 0; cell < FrameManager::kCells; ++cell)
    input.pieces[cell] = pieceAt(cell, board) != nullptr;
  input.goal1Kind = level->getVConditionsColor(1);
  input.goal1Num = level->getVConditionsNum(1);
  input.goal1Count = getGoalCount(1, rival);
  const FallPlanner::Plan plan = FallPlanner::plan(*model, input, rival ? spawnDelayE : spawnDelay);
  flag = true;
  // No piece can move although cells are empty, for instance under a blocked column. No sprite
  // will report an end, so the function calls itself; with the flag now true this goes to atRest
  // and cannot repeat.
  if (plan.queued == 0) {
    downBlocks(board, lastCell);
    return;
  }
  playFalls(plan, board);
  // The moves are only queued so far. After the pause the busy map is emptied, so ends still owed
  // from the removals are ignored, and the pieces start from cell 80 upwards, the bottom row
  // first.
  scheduleOnce(
      [this, board, rival](float) {
        (rival ? busyE : busy).clear();
        for (int cell = FrameManager::kCells - 1; cell >= 0; --cell)
          if (BlockBase* piece = pieceAt(cell, board)) piece->startAction();
      },
      0.2f * model->getSpeedMag(), rival ? "downBlocks_1" : "downBlocks_0");
}

// Turns the plan into queued actions without starting them. The steps must be taken in order,
// because moves and waits line up on each piece as they come: a wait between two moves has to stay
// between them.
void Puzzle::playFalls(const FallPlanner::Plan& plan, kTag board) {
  BlocksManager* model = BlocksManager::getInstance();
  const bool rival = isRivalBoard(board);
  for (const FallPlanner::Step& step : plan.steps) {
    switch (step.kind) {
      case FallPlanner::Step::Move:
        if (BlockBase* piece = pieceAt(step.from, board)) piece->queueMove(step.to);
        break;
      case FallPlanner::Step::Wait:
        if (BlockBase* piece = pieceAt(step.from, board)) piece->addDelay(FallPlanner::kStep);
        break;
      case FallPlanner::Step::Enter: {
        BlockBase* piece =
            rival ? static_cast<BlockBase*>(EBlock::create(step.piece)) : Block::create(step.piece);
        if (!piece) break;
        const BoardPoint top = model->getPosition(step.to, rival);
        // A new piece starts one cell above its column, behind the cover that showBg put there,
        // and slides into view from under it.
        piece->setPosition(Vec2(top.x, top.y + (rival ? 26.0f : 75.0f)));
        // Tagged with the cell in its own data, so later steps of the plan can find it there.
        addChild(piece, board + step.piece.grid, board + step.piece.grid);
        piece->setSpawnDelay(step.spawnDelay);
        piece->queueMove(step.to);
        break;
      }
    }
  }
}

// Decides what follows once nothing falls any more: another round of matches, the rival's next
// move, or the end of the player's move.
void Puzzle::atRest(kTag board, bool pieceLeft) {
  BlocksManager* model = BlocksManager::getInstance();
  const bool rival = isRivalBoard(board);
  (rival ? settledE : settled) = false;
  (rival ? spawnDelayE : spawnDelay).clear();
  // Pieces that fell may have formed new matches. They are removed at once, and their ends lead
  // back to downBlocks, so a chain runs until no match is left.
  if (!model->getMatches(model->getBlocks(rival)).empty()) {
    removeAllBlocks(board);
    return;
  }
  if (rival) {
    // The rival may move again unless it has already met its goals.
    rivalReady = model->getLoseState() < 1;
    openCloseStopBar(false, true);
    return;
  }
  // Forgets the cells of the finished move, so the next touch starts with none chosen.
  model->setBeganGrid(-1);
  model->setMoveGrid(-1);
  // A leaving piece brings the board back here when its exit ends.
  if (pieceLeft) return;
  // Input opens only here, past the checks for matches and leaving pieces; opened earlier, a touch
  // could move pieces that are about to go.
  removeChildByTag(kTagLock);
  switch (ResolutionRules::moveEnd(model->getClearState(), model->getLoseState(), currentTurn)) {
    case ResolutionRules::MoveEnd::ClearWindow:
      showClearWindow0();
      break;
    case ResolutionRules::MoveEnd::ClearSweep:
      removeClearSpBlock();
      break;
    case ResolutionRules::MoveEnd::TurnToSpecials:
      turnToSpblock();
      break;
    case ResolutionRules::MoveEnd::OutOfMoves:
      // Set before the window opens; the value 2 stands for running out of moves, where the
      // rival's finish sets 1.
      model->setLoseState(2);
      showContinueWindow(true);
      break;
    case ResolutionRules::MoveEnd::Continue:
      showContinueWindow(true);
      break;
    case ResolutionRules::MoveEnd::Hint:
      hint();
      break;
  }
}

// Removes all matches standing on a board after a fall. The first cell of a group, counting from
// 0, deals with the whole group; the model is changed at once, so the group's other cells find no
// match when their turn comes.
void Puzzle::removeAllBlocks(kTag board) {
  BlocksManager* model = BlocksManager::getInstance();
  const bool rival = isRivalBoard(board);
  for (int cell = 0; cell < FrameManager::kCells; ++cell) {
    std::vector<int> match = model->getMatch(rival, model->getBlock(cell, rival));
    if (match.empty()) continue;
    std::sort(match.begin(), match.end(), std::greater<int>());
    // A group too small for a special is simply removed. Otherwise the rules choose the cell for
    // the special, since after a fall there is no moved piece to mark it.
    if (model->getNewBlockColor(match) < PieceKind::kColumnLine)
      removeGroup(match, board);
    else
      spawnSpBlock(ResolutionRules::specialCell(*model, rival, match), match, board, false);
  }
  // Renews the player's lock, so that a long chain does not outlast the one set at the start of
  // the move.
  if (!rival) lock(10);
}
