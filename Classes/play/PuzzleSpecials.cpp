// The play scene's special pieces: line pieces, bombs, airplanes and colour
// bombs, alone, in pairs and caught in each other's blasts, with their
// beams, flashes, trails and projectiles. The cell walks are SpecialRules';
// here they are carried out on the model and the pieces.

#include <cmath>
#include <cstdio>
#include <vector>

#include "board/BlocksManager.h"
#include "board/BoardGeometry.h"
#include "board/BoardRandom.h"
#include "board/FrameManager.h"
#include "board/GoalRules.h"
#include "board/PieceKinds.h"
#include "board/SpecialRules.h"
#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/spine/SkeletonNode.h"
#include "play/Block.h"
#include "play/BlockBase.h"
#include "play/EBlock.h"
#include "play/Puzzle.h"

using engine::Vec2;

namespace {

// A base plus a cell number gives each effect its own tag, so the gaps between bases bound the
// cells. The four beam bases lie 101 apart: 3506 + 100 is 3606, one below kTagBeamDown. A cell
// above 100 would run into the next beam's range, so keep the gaps when adding a base. The same
// number is also handed to addChild as the z order, so changing a base can move the effect in the
// drawing order.
constexpr int kTagBeamUp = 3506;     // + the line piece's cell
constexpr int kTagBeamDown = 3607;   // + cell
constexpr int kTagBeamLeft = 3708;   // + cell
constexpr int kTagBeamRight = 3809;  // + cell
constexpr int kTagBombFlash = 3914;
constexpr int kTagTrail = 3505;  // ghost images, smoke puffs, blast frames
constexpr int kTagEffect = 3915;
constexpr int kTagPlane = 1012;  // + cell; the rival's + 2020
constexpr int kTagPlaneRival = 2020;
constexpr int kTagExtraPlane = 3029;  // + cell; the rival's + 3230
constexpr int kTagExtraPlaneRival = 3230;
constexpr int kTagProjectile = 3917;  // + start cell; the rival's + 4118
constexpr int kTagProjectileRival = 4118;
constexpr int kTagErrorLog = 8378;
constexpr int kZFlying = 3503;
constexpr float kRivalScale = 0.35f;
constexpr float kBeamSpeed = 800.0f;
constexpr int kColourBombsCell = 76;  // where the two colour bombs' ring plays
// Stands for "no second piece": its negative kind matches no special, so the pair functions treat
// the first piece as being alone.
const BlockStruct kNoPartner{-1, -1, 0, 0};

// Added to the cell, this moves a leaving piece off its old tag: cell 12 becomes 1226. pieceAt can
// then find a newly fallen piece at that cell while the old one is still fading.
constexpr int kTagRemoved = 1214;  // + cell: a player piece playing its exit
constexpr int kTagRemovedRival = 2221;

bool isRival(kTag board) { return board == kTagEBlock; }
BlocksManager* model() { return BlocksManager::getInstance(); }
// Sprites on the rival's board are drawn at 0.35 of their size; cellPosition with the same flag
// gives the matching place.
float effectScale(bool rival) { return rival ? kRivalScale : 1.0f; }

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// Frames `first`..`last` of a numbered pattern; without them the effect
// still takes its time.
engine::FiniteTimeAction* animate(const std::string& pattern, int first, int last, float delay) {
  const std::vector<engine::SpriteFrame*>& list =
      engine::SpriteFrameCache::getInstance().getSpriteFrameSequence(pattern, first, last);
  if (list.empty()) return engine::DelayTime::create(delay * static_cast<float>(last - first + 1));
  return engine::Animate::create(engine::Animation::createWithSpriteFrames(list, delay));
}

// The speed is read once, when the action is made, so a later change of board speed does not reach
// an effect already running. The result is a plain Action, not an interval, so this has to be the
// outermost wrapper and can't be placed inside a Sequence.
engine::Action* atBoardSpeed(engine::ActionInterval* action) {
  return engine::Speed::create(action, BlocksManager::getInstance()->getSpeed());
}

// The turn of a sprite flying from p to q: its picture points along the path.
float headingTowards(Vec2 p, Vec2 q) {
  // atan2 runs on p - q, and the minus sign turns its counter-clockwise angle into the clockwise
  // one used for rotation. Flying straight up from (0,0) to (0,100): atan2(-100, 0) is -90
  // degrees, giving 90 + 90 + 180 = 360, no turn, so the pictures are expected to point up. Flying
  // right gives -180 + 270 = 90.
  return static_cast<float>(std::atan2(p.y - q.y, p.x - q.x) * -57.29578 + 90 + 180);
}

// The rival's specials make no sound; the effects on both boards call this without checking the
// side themselves.
void playSE(bool rival, const char* file) {
  if (!rival) AudioManager::getInstance()->playSE(file, 1, false);
}

// Index i must mean the same goal here as in getGoalCount(i, rival), since getAdvanceGrid passes
// both lists side by side to choose a target.
GoalRules::Goals levelGoals() {
  FrameManager* level = FrameManager::getInstance();
  GoalRules::Goals goals;
  for (int i = 0; i < 2; ++i) goals[i] = {level->getVConditionsColor(i), level->getVConditionsNum(i)};
  return goals;
}

// Returns four entries in the order up, left, down, right. A side that has no cell comes back
// negative, which is why execSpBlockAirPlaneBom tests c >= 0 before it reads the model.
std::vector<int> sides(const BlocksManager& model, int cell) {
  const std::vector<int> n = model.getGridNo(cell, true);
  return {n[BoardGeometry::kUp], n[BoardGeometry::kLeft], n[BoardGeometry::kDown], n[BoardGeometry::kRight]};
}

}  // namespace

// ============================================================================
// Line pieces
// ============================================================================

std::vector<int> Puzzle::getSp4Remove10(int cell, bool rival) {
  // 10 is the column piece and 11 the row piece, here as well as in the picture names and in the
  // sp4Effect pair.
  return SpecialRules::columnCells(*BlocksManager::getInstance(), cell, rival);
}

std::vector<int> Puzzle::getSp4Remove11(int cell, bool rival) {
  return SpecialRules::rowCells(*BlocksManager::getInstance(), cell, rival);
}

// Draws up to two beams from the line piece to the ends of its column and leaves the model
// unchanged. Callers run it before the blast, so the reach is read while the cells still hold
// their pieces. The sound comes before the range check, so it plays even for a negative cell.
void Puzzle::sp4Effect10(int cell, bool rival) {
  playSE(rival, "se/special_10.mp3");
  if (cell < 0) return;
  const Vec2 p = cellPosition(cell, rival);
  const std::vector<int> reached = getSp4Remove10(cell, rival);
  if (reached.empty()) return;
  auto beam = [&](int end, int tag, bool flipped) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("piece_special_10_a_0.png");
    if (!sprite) return;
    const Vec2 q(p.x, cellPosition(end, rival).y);
    // Beams have a fixed speed, not a fixed time: a distance of 400 takes 400 / 800 = 0.5 seconds,
    // so the longer arm arrives later.
    const float duration = std::fabs(q.y - p.y) / kBeamSpeed;
    sprite->setFlippedY(flipped);
    sprite->setScale(effectScale(rival));
    sprite->setPosition(p);
    addChild(sprite, tag, tag);
    sprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(duration, q), engine::RemoveSelf::create()));
    afterImage(tag, "piece_special_10_a_0.png", duration);
  };
  // The reached cells must come ordered from top to bottom, as the first and last are taken for
  // the two ends. getColNum serves as the position along the column, smaller being higher. A line
  // piece standing at an end gets no beam on that side.
  if (model()->getColNum(reached.front()) < model()->getColNum(cell))
    beam(reached.front(), cell + kTagBeamUp, false);
  if (model()->getColNum(reached.back()) > model()->getColNum(cell))
    beam(reached.back(), cell + kTagBeamDown, true);
}

// The row counterpart of sp4Effect10: the ends are compared by getRowNum, which grows to the
// right, and the beam keeps the piece's height while its x moves.
void Puzzle::sp4Effect11(int cell, bool rival) {
  playSE(rival, "se/special_10.mp3");
  if (cell < 0) return;
  const Vec2 p = cellPosition(cell, rival);
  const std::vector<int> reached = getSp4Remove11(cell, rival);
  if (reached.empty()) return;
  auto beam = [&](int end, int tag, bool flipped) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("piece_special_11_a_0.png");
    if (!sprite) return;
    const Vec2 q(cellPosition(end, rival).x, p.y);
    const float duration = std::fabs(q.x - p.x) / kBeamSpeed;
    sprite->setFlippedX(flipped);
    sprite->setScale(effectScale(rival));
    sprite->setPosition(p);
    addChild(sprite, tag, tag);
    sprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(duration, q), engine::RemoveSelf::create()));
    afterImage(tag, "piece_special_11_a_0.png", duration);
  };
  if (model()->getRowNum(reached.back()) > model()->getRowNum(cell))
    beam(reached.back(), cell + kTagBeamRight, true);
  if (model()->getRowNum(reached.front()) < model()->getRowNum(cell))
    beam(reached.front(), cell + kTagBeamLeft, false);
}

// Carries out one line or cross on the model. The record decides the shape, not the model's cell,
// so a caller can fire a kind that the cell no longer holds or never held, as with the cross of
// two lines. An excluded cell returns before anything is locked or removed.
void Puzzle::execSpBlock4(BlockStruct line, kTag board, bool tracked, int exclude) {
  if (line.grid == exclude) return;
  const bool rival = isRival(board);
  if (!rival) lock(10);
  BlocksManager* m = model();
  // The line's own cell is emptied before the walk. A second line hit by this one may sweep back
  // over it, and if the first were still in the model the two would set each other off without
  // end.
  m->removeGrid(line.grid, rival);
  std::vector<int> cells;
  // A cross passes both this test and the next one and gets the column and then the row. Its own
  // cell may turn up in both walks, which does no harm as the model is read again before each hit.
  if (line.color == PieceKind::kColumnLine || line.color == PieceKind::kCross)
    cells = getSp4Remove10(line.grid, rival);
  if (line.color == PieceKind::kRowLine || line.color == PieceKind::kCross) {
    const std::vector<int> row = getSp4Remove11(line.grid, rival);
    cells.insert(cells.end(), row.begin(), row.end());
  }
  // Plain pieces first, then the specials the blast sets off.
  for (int c : cells)
    if (c != exclude && m->getBlock(c, rival).color <= PieceKind::kCollectible)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  // The kind is read afresh for each cell because an earlier chain may already have emptied it.
  // The call stands left of the && on purpose: with the operands swapped, one false result would
  // stop the remaining cells from being hit.
  for (int c : cells)
    if (c != exclude && m->getBlock(c, rival).color >= PieceKind::kColumnLine)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  // The line's own sprite goes last, since its tracked argument needs the results of the whole
  // walk: one airplane or colour bomb among the hits makes it false.
  removeBlock(line.grid, true, board, tracked, true);
}

// Sorts out a move with a line or cross at either cell. The first cell has priority: if it holds a
// line or cross that is not excluded, the work ends there, and the second is looked at for its own
// sake only when the first has nothing to fire.
void Puzzle::execSpBlock4(int from, int to, kTag board, int exclude) {
  const bool rival = isRival(board);
  if (!rival) lock(10);
  if (to == -1 && from == exclude) {
    char text[128];
    std::snprintf(text, sizeof text, "%s [L:%d]:", "void Puzzle::execSpBlock4(int, int, kTag, int)", 3998);
    showErrorLog(text);
  }
  BlocksManager* m = model();
  // Both records are copies taken before any removal, so the kinds stay available after the cells
  // have been emptied.
  const BlockStruct a = m->getBlock(from, rival);
  const BlockStruct b = m->getBlock(to, rival);
  int kb = b.color;
  const bool fromExcluded = exclude >= 0 && from == exclude;
  // The exclusion silences one side only. With exclude equal to `to`, a line at `from` fires
  // alone, as kb = -1 is no line; with exclude equal to `from`, the first block is skipped and the
  // second cell decides.
  if (!fromExcluded && exclude >= 0 && to == exclude) kb = -1;
  if (!fromExcluded) {
    if (PieceKind::isLine(a.color)) {
      // With a column piece at 40 and a row piece at 41, cell 40 is emptied and its sprite
      // removed, then cell 41 fires as a cross. Cell 40 is passed on as the exclusion so that the
      // cross does not strike it again.
      if (PieceKind::isLine(kb)) {
        // Two lines make a cross at the second cell.
        m->removeGrid(from, rival);
        removeBlock(from, true, board, false, true);
        sp4Effect10(to, rival);
        sp4Effect11(to, rival);
        execSpBlock4(BlockStruct{to, PieceKind::kCross, 0, 0}, board, true, from);
      } else {
        if (a.color == PieceKind::kColumnLine)
          sp4Effect10(from, rival);
        else
          sp4Effect11(from, rival);
        execSpBlock4(a, board, true, exclude);
      }
      return;
    }
    if (a.color == PieceKind::kCross) {
      sp4Effect10(from, rival);
      sp4Effect11(from, rival);
      execSpBlock4(a, board, true, exclude);
      return;
    }
  }
  if (kb == PieceKind::kRowLine) {
    sp4Effect11(to, rival);
    execSpBlock4(BlockStruct{to, kb, b.type, b.stage}, board, true, exclude);
  } else if (kb == PieceKind::kColumnLine) {
    sp4Effect10(to, rival);
    execSpBlock4(BlockStruct{to, kb, b.type, b.stage}, board, true, exclude);
  }
  // A leader that is no special (a bonus-turn piece) moved onto the line
  // and may be out of its reach: it stays on its own cell, so it goes back
  // there instead of standing where the refill lands.
  BlockBase* leader = pieceAt(from, board);
  // The model is read again here, because `a` was copied before the blast: a leader whose cell has
  // been emptied meanwhile is left alone.
  if (leader && a.color >= PieceKind::kColumnLine && m->getBlock(from, rival).color >= 0)
    leader->runAction(engine::MoveTo::create(0.05f, cellPosition(from, rival)));
}

// ============================================================================
// Bombs and the chain rule
// ============================================================================

bool Puzzle::comboRemoveBlock(int cell, bool, kTag board, int exclude, bool) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  const BlockStruct b = m->getBlock(cell, rival);
  switch (SpecialRules::caught(b)) {
    case SpecialRules::Caught::Nothing:
      return true;
    case SpecialRules::Caught::Hit:
      m->removeGrid(cell, rival);
      removeBlock(cell, true, board, true, true);
      return true;
    case SpecialRules::Caught::Column:
      sp4Effect10(cell, rival);
      // A line caught in a blast starts its walk with tracked already false, whereas one fired by
      // a move starts with true.
      execSpBlock4(b, board, false, exclude);
      return true;
    case SpecialRules::Caught::Row:
      sp4Effect11(cell, rival);
      execSpBlock4(b, board, false, exclude);
      return true;
    case SpecialRules::Caught::Airplane:
      execSpBlockAirPlane(b, board, -1, exclude);
      return false;
    case SpecialRules::Caught::Bomb:
      execSpBlockBom(b, kNoPartner, board, exclude);
      return true;
    case SpecialRules::Caught::ColourBomb:
      // The -1 means no partner, so the caught colour bomb chooses its target colour itself.
      execSpBlock5(cell, -1, board);
      return false;
  }
  return true;
}

// Chooses the blast for a bomb and its partner: two bombs, a bomb with a line, or one bomb alone.
// The order of the tests matters, since the last two would also match the pairs above them.
void Puzzle::execSpBlockBom(BlockStruct a, BlockStruct b, kTag board, int exclude) {
  if (!isRival(board)) lock(10);
  int ka = a.color;
  int kb = b.color;
  // The guard keeps exclude = -1 from matching kNoPartner, whose cell is also -1. An excluded
  // partner loses its kind, so a bomb beside an excluded line falls through to singleBlast.
  if (exclude >= 0) {
    if (a.grid == exclude)
      ka = -1;
    else if (b.grid == exclude)
      kb = -1;
  }
  if (ka == PieceKind::kBomb && kb == PieceKind::kBomb)
    bigBlast(a, b, board, exclude);
  else if ((ka == PieceKind::kBomb && PieceKind::isLine(kb)) ||
           (kb == PieceKind::kBomb && PieceKind::isLine(ka)))
    threeLinesBlast(a, b, board, exclude);
  else if (ka == PieceKind::kBomb)
    singleBlast(a.grid, board, exclude);
  else if (kb == PieceKind::kBomb)
    singleBlast(b.grid, board, exclude);
}

// The pattern is the bomb at the middle of execSpBlock4's walk too: empty the centre, hit plain
// pieces, hit specials, remove the centre's sprite with the combined result. Cells outside the
// board come as negative numbers and are skipped.
void Puzzle::singleBlast(int centre, kTag board, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  spBomEffect(centre, rival);
  const std::vector<int> cells = SpecialRules::singleBlast(centre);
  m->removeGrid(centre, rival);
  bool tracked = true;
  for (int c : cells)
    if (c >= 0 && c != exclude && m->getBlock(c, rival).color <= PieceKind::kCollectible)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  for (int c : cells)
    if (c >= 0 && c != exclude && m->getBlock(c, rival).color >= PieceKind::kColumnLine)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  removeBlock(centre, true, board, tracked, true);
}

// The blast area is laid around the second piece, while the flash sits midway between the two.
// Both bombs leave the model first, so neither can be set off again by the walk.
void Puzzle::bigBlast(BlockStruct a, BlockStruct b, kTag board, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  const std::vector<int> cells = SpecialRules::bigBlast(b.grid);
  m->removeGrid(a.grid, rival);
  m->removeGrid(b.grid, rival);
  if (engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("piece_special_30_a_1.png")) {
    const float s = effectScale(rival);
    flash->setPosition((cellPosition(a.grid, rival) + cellPosition(b.grid, rival)) * 0.5f);
    flash->setScale(0);
    addChild(flash, kTagBombFlash, kTagBombFlash);
    flash->runAction(atBoardSpeed(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f * s),
                                                           engine::ScaleTo::create(0.2f, s),
                                                           engine::RemoveSelf::create())));
  }
  // `tracked` collects the whole walk, but goes to the second bomb's removal alone; the first is
  // always removed untracked, so that the pair reports once.
  bool tracked = true;
  for (int c : cells)
    if (c >= 0) {
      const int kind = m->getBlock(c, rival).color;
      if (kind >= 0 && kind <= PieceKind::kCollectible)
        tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
    }
  for (int c : cells)
    if (c >= 0 && m->getBlock(c, rival).color >= PieceKind::kColumnLine)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  removeBlock(a.grid, true, board, false, true);
  removeBlock(b.grid, true, board, tracked, true);
}

// The area and beams are worked out from the second piece's cell while both pieces are still in
// the model. Both are then emptied, and they are removed together at the end.
void Puzzle::threeLinesBlast(BlockStruct a, BlockStruct b, kTag board, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  const SpecialRules::ThreeLines lines = SpecialRules::threeLines(*m, b.grid, rival);
  for (int c : lines.columns) sp4Effect10(c, rival);
  for (int c : lines.rows) sp4Effect11(c, rival);
  m->removeGrid(a.grid, rival);
  m->removeGrid(b.grid, rival);
  // The two origin cells are left out of the walk as well as the excluded one, because their
  // sprites are removed after it; otherwise a cell could be handled twice.
  auto blasted = [&](int c) { return c != exclude && c != a.grid && c != b.grid; };
  bool tracked = true;
  for (int c : lines.cells)
    if (blasted(c) && m->getBlock(c, rival).color <= PieceKind::kCollectible)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  for (int c : lines.cells)
    if (blasted(c) && m->getBlock(c, rival).color >= PieceKind::kColumnLine)
      tracked = comboRemoveBlock(c, false, board, exclude, false) && tracked;
  removeBlock(a.grid, true, board, false, false);
  removeBlock(b.grid, true, board, tracked, false);
}

// ============================================================================
// Effects
// ============================================================================

void Puzzle::spBomEffect(int cell, bool rival) {
  engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("piece_special_30_a_0.png");
  playSE(rival, "se/special_30.mp3");
  if (!flash) return;
  // On the player's board the flash grows from 0 to 1.3 and settles at 1; on the rival's it goes
  // to 0.35 * 1.3 = 0.455 and settles at 0.35.
  const float s = effectScale(rival);
  flash->setPosition(cellPosition(cell, rival));
  flash->setScale(0);
  addChild(flash, kTagBombFlash, kTagBombFlash);
  flash->runAction(
      atBoardSpeed(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f * s),
                                            engine::ScaleTo::create(0.2f, s), engine::RemoveSelf::create())));
}

void Puzzle::explosionSmoke(Vec2 position, bool rival) {
  engine::Sprite* blast = engine::Sprite::createWithSpriteFrameName("blast_00.png");
  if (!blast) return;
  blast->setScale(effectScale(rival));
  blast->setPosition(position);
  addChild(blast, kTagTrail, kTagTrail);
  blast->runAction(atBoardSpeed(
      engine::Sequence::create(animate("blast_%02d.png", 0, 5, 0.02f), engine::RemoveSelf::create())));
}

// Leaves fading copies behind the node with this tag. The copies take its flip, scale and place at
// each tick, so they follow the movement without knowing the path.
void Puzzle::afterImage(int tag, const std::string& frame, float duration) {
  // smoke uses the same key, so one tag has at most one trail: a new trail of either sort replaces
  // the one still running.
  const std::string key = Utils::numbered("smoke_%d", tag);
  unschedule(key);
  // The trail is timed to the movement at 60 ticks a second: a beam of 0.5 seconds gives 30
  // repeats.
  const int repeats = static_cast<int>(duration * 60);
  schedule(
      [this, tag, frame](float) {
        // The node is looked up by tag on each tick, not kept as a pointer, since it removes
        // itself when its movement ends and the timer may fire once more after that.
        engine::Node* node = getChildByTag(tag);
        if (!node) return;
        engine::Sprite* ghost = engine::Sprite::createWithSpriteFrameName(frame);
        if (!ghost) return;
        ghost->setFlippedX(node->isFlippedX());
        ghost->setFlippedY(node->isFlippedY());
        ghost->setScale(node->getScale());
        ghost->setOpacity(50);
        ghost->setPosition(node->getPosition());
        addChild(ghost, kTagTrail, kTagTrail);
        ghost->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(1.0f), engine::ScaleTo::create(1.1f, 0)),
            engine::RemoveSelf::create()));
      },
      1.0f / 60, static_cast<unsigned>(std::max(repeats, 0)), 0, key);
}

// Unlike afterImage, this trail has a fixed length of 25 repeats at 30 a second, whatever the
// flight takes; ticks after the node has gone do nothing. The angle is set once, as the flights
// are straight.
void Puzzle::smoke(int tag, float angle, const std::string& frame) {
  const std::string key = Utils::numbered("smoke_%d", tag);
  unschedule(key);
  schedule(
      [this, tag, angle, frame](float) {
        engine::Node* node = getChildByTag(tag);
        if (!node) return;
        engine::Sprite* puff = engine::Sprite::createWithSpriteFrameName(frame);
        if (!puff) return;
        const float i = static_cast<float>(BoardRandom::below(30));
        const float j = static_cast<float>(BoardRandom::below(30));
        puff->setRotation(angle);
        puff->setScale(node->getScale());
        // Scatters the puffs around the node: i and j run from 0 to 29, so each axis shifts by -15
        // to 14.
        puff->setPosition(node->getPosition() + Vec2(-15 + i, -15 + j));
        puff->setOpacity(0);
        addChild(puff, kTagTrail, kTagTrail);
        puff->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::Sequence::create(engine::FadeIn::create(0.1f), engine::FadeOut::create(1.0f)),
                engine::ScaleTo::create(1.1f, 0)),
            engine::RemoveSelf::create()));
      },
      1.0f / 30, 25, 0, key);
}

// Plays a one-off effect at the place where the sprite stands now; it does not follow the sprite
// when that flies off.
void Puzzle::createSpAnimation(engine::Node* sprite, int kind, bool rival) {
  if (!sprite) return;
  char pattern[64];
  // The pattern is built in two steps: the kind is filled in, and the text %02d is inserted as it
  // is for the frame number. Kind 20 gives piece_special_20_ef_%02d.png, whose frame 0 ends in
  // _00.png.
  std::snprintf(pattern, sizeof pattern, "piece_special_%d_ef_%s.png", kind, "%02d");
  engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName(Utils::numbered(pattern, 0));
  if (!effect) return;
  effect->setScale(effectScale(rival));
  effect->setPosition(sprite->getPosition());
  addChild(effect, kTagEffect, kTagEffect);
  effect->runAction(engine::Sequence::create(animate(pattern, 0, 7, 0.1f), engine::RemoveSelf::create()));
}

void Puzzle::showErrorLog(const std::string& text) {
  engine::log("%s", text.c_str());
  // A banner has no timer and stays until the next message takes its place, so at most one is on
  // show.
  removeChildByTag(kTagErrorLog);
  engine::Director* d = engine::Director::getInstance();
  const engine::Size size = d->getVisibleSize();
  engine::LayerColor* banner = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, 100);
  if (!banner) return;
  // The banner is 100 high, so starting 50 below the middle centres it in the visible area. The
  // label's height of 50 is measured within the banner.
  banner->setPosition(d->getVisibleOrigin() + Vec2(0, size.height / 2 - 50));
  addChild(banner, kTagErrorLog, kTagErrorLog);
  TranslateManager* texts = TranslateManager::getInstance();
  if (engine::Label* label =
          texts->getLabel(text, 18, engine::Color3B(255, 255, 255), texts->getFontName())) {
    label->setWidth(size.width);
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(size.width / 2, 50));
    banner->addChild(label);
  }
}

// ============================================================================
// Airplanes
// ============================================================================

int Puzzle::getAdvanceGrid(const std::vector<int>& excluded, bool rival) {
  const GoalRules::Counts counts{getGoalCount(0, rival), getGoalCount(1, rival)};
  return SpecialRules::advanceGrid(*model(), rival, excluded, levelGoals(), counts);
}

// Handles a move with an airplane at either cell. A bomb or line partner is removed and its kind
// goes along as cargo, to be fired at the landing. Any other partner leaves the airplane to fly
// alone.
void Puzzle::execSpBlockAirPlane(int from, int to, kTag board, int exclude) {
  const bool rival = isRival(board);
  if (!rival) lock(10);
  if (to == -1 && from == exclude) {
    char text[128];
    std::snprintf(text, sizeof text, "%s [L:%d]:", "void Puzzle::execSpBlockAirPlane(int, int, kTag, int)",
                  2905);
    showErrorLog(text);
  }
  BlocksManager* m = model();
  const BlockStruct a = m->getBlock(from, rival);
  const BlockStruct b = m->getBlock(to, rival);
  int ka = a.color;
  int kb = b.color;
  // An excluded piece counts as absent, which turns a pair into a lone flight; the guard keeps -1
  // from matching a missing second cell.
  if (exclude >= 0) {
    if (from == exclude)
      ka = -1;
    else if (to == exclude)
      kb = -1;
  }
  auto removePartner = [&](int cell) {
    m->removeGrid(cell, rival);
    removeBlock(cell, true, board, false, true);
  };
  // The airplane flies from its partner's cell, carrying the partner.
  auto takeCell = [&] {
    // To be called after removePartner(to): the sprite's tag and the model's record both move to
    // `to`, and with the partner still there two pieces would share one cell. Tag and model must
    // change together, as launchAirPlane finds the sprite by its cell.
    if (BlockBase* plane = pieceAt(from, board)) plane->changeTag(to);
    m->changeGrid(from, to, rival);
  };
  const int airplane = PieceKind::kAirplane;
  if (ka == airplane && kb == airplane) {
    // Two airplanes give up to three flights. The first launch hits its four neighbours, which
    // sets off the second airplane when it stands beside it; that is why no exclusion is passed.
    // extraAirPlane then adds the third.
    execSpBlockAirPlane(a, board, -1, -1);
    extraAirPlane(a, to, board, exclude);
  } else if (ka == airplane && kb == PieceKind::kBomb) {
    removePartner(to);
    takeCell();
    execSpBlockAirPlane(BlockStruct{to, PieceKind::kBomb, b.type, b.stage}, board, PieceKind::kBomb, -1);
  } else if (ka == PieceKind::kBomb && kb == airplane) {
    removePartner(from);
    execSpBlockAirPlane(b, board, PieceKind::kBomb, -1);
  } else if (ka == airplane && PieceKind::isLine(kb)) {
    removePartner(to);
    takeCell();
    execSpBlockAirPlane(BlockStruct{to, kb, b.type, b.stage}, board, kb, -1);
  } else if (PieceKind::isLine(ka) && kb == airplane) {
    removePartner(from);
    execSpBlockAirPlane(b, board, ka, -1);
  } else if (ka == airplane) {
    execSpBlockAirPlane(a, board, -1, exclude);
  } else if (kb == airplane) {
    execSpBlockAirPlane(b, board, -1, exclude);
  }
}

// Sends off an airplane that was never a piece on the board, so it is created here, starts at `to`
// and removes itself on landing. The neighbours of the first airplane are excluded as targets
// because its take-off hits them anyway.
void Puzzle::extraAirPlane(BlockStruct a, int to, kTag board, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  std::vector<int> excluded{exclude};
  for (int c : sides(*m, a.grid)) excluded.push_back(c);
  const int t = getAdvanceGrid(excluded, rival);
  // With nowhere to go, no third airplane takes off.
  if (t < 0) return;
  const BlockStruct record{t, PieceKind::kAirplane, 0, 0};
  BlockBase* plane = rival ? static_cast<BlockBase*>(EBlock::create(record)) : Block::create(record);
  if (!plane) return;
  const Vec2 p = cellPosition(to, rival);
  const Vec2 q = cellPosition(t, rival);
  const int tag = to + (rival ? kTagExtraPlaneRival : kTagExtraPlane);
  plane->setPosition(p);
  addChild(plane, tag, tag);
  // The target leaves the model at take-off while its sprite stays until the airplane arrives, so
  // the board data are ahead of the picture for about half a second.
  m->removeGrid(t, rival);
  const float angle = headingTowards(p, q);
  // The idle loop is stopped before the flying picture is set, so that it does not go on beside
  // the flight.
  plane->stopActionByTag(BlockBase::kActionLoop);
  plane->setSpriteFrame("piece_special_20_a_0.png");
  plane->setRotation(angle);
  smoke(tag, angle, "piece_special_ef_1.png");
  plane->setGlobalZOrder(kZFlying);
  createSpAnimation(plane, PieceKind::kAirplane, rival);
  plane->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::MoveTo::create(0.5f, q),
                                            call([this, q, t, board, rival] {
                                              explosionSmoke(q, rival);
                                              removeBlock(t, true, board, false, true);
                                            }),
                                            engine::RemoveSelf::create()));
}

// Drops the answer of launchAirPlane; a caller that must know whether a piece is on its way, such
// as execSpBlock5, calls that one directly.
void Puzzle::execSpBlockAirPlane(BlockStruct plane, kTag board, int carried, int exclude) {
  launchAirPlane(plane, board, carried, exclude);
}

// Empties the cell, picks a target, starts the flight and hits the four neighbours. The result is
// true when a sprite was set moving, either flying or fading out, and false when nothing is left
// that could finish later.
bool Puzzle::launchAirPlane(BlockStruct plane, kTag board, int carried, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  const int cell = plane.grid;
  // Emptying comes before the choice of target, so the airplane's own record is no longer in the
  // model when advanceGrid searches it.
  m->removeGrid(cell, rival);
  if (plane.color < 0) return false;
  std::vector<int> excluded{exclude};
  // The neighbours are hit at take-off by execSpBlockAirPlaneBom, so flying to one of them would
  // waste the airplane.
  for (int c : sides(*m, cell)) excluded.push_back(c);
  const int t = getAdvanceGrid(excluded, rival);
  bool tracking = false;
  if (t < 0) {
    // The model's cell is empty now: the sprite must go too, or the next
    // fall would put a second piece under its tag.
    if (BlockBase* piece = pieceAt(cell, board)) {
      piece->setTag(cell + (rival ? kTagRemovedRival : kTagRemoved));
      piece->stopActionByTag(BlockBase::kActionLoop);
      piece->runSpeedAction(
          engine::Sequence::create(engine::FadeOut::create(0.1f), engine::RemoveSelf::create()), true);
      tracking = true;
    }
  } else {
    BlockBase* piece = pieceAt(cell, board);
    if (!piece) {
      // With no sprite at the cell, one is made from the record and given a tag outside the plain
      // cell range, so it isn't taken for a resting piece.
      piece = rival ? static_cast<BlockBase*>(EBlock::create(plane)) : Block::create(plane);
      if (piece) {
        const int tag = cell + (rival ? kTagPlaneRival : kTagPlane);
        piece->setPosition(cellPosition(cell, rival));
        addChild(piece, tag, tag);
      }
    }
    // With cargo, the target turns into the carried kind now and stays in the model, ready to be
    // fired at landing. Without cargo (-1) the target is emptied now, and just its sprite waits
    // for the airplane.
    if (carried >= PieceKind::kColumnLine)
      m->changeColor(t, carried, rival);
    else
      m->removeGrid(t, rival);
    if (piece) {
      const Vec2 q = cellPosition(t, rival);
      const float angle = headingTowards(piece->getPosition(), q);
      piece->setGlobalZOrder(kZFlying);
      piece->setRotation(angle);
      piece->setSpriteFrame("piece_special_20_a_0.png");
      smoke(piece->getTag(), angle, "piece_special_ef_1.png");
      piece->stopActionByTag(BlockBase::kActionLoop);
      createSpAnimation(piece, PieceKind::kAirplane, rival);
      // The landing runs 0.05 + 0.5 seconds into the sequence, before board speed is applied.
      // FadeOut of 0 then hides the airplane at once, though the node lives on for another 0.1.
      piece->runSpeedAction(
          engine::Sequence::create(
              {engine::DelayTime::create(0.05f), engine::MoveTo::create(0.5f, q),
               call([this, t, q, board, carried] { landAirPlane(t, q, board, carried); }),
               engine::FadeOut::create(0), engine::DelayTime::create(0.1f), engine::RemoveSelf::create()}),
          true);
      tracking = true;
      playSE(rival, "se/special_20.mp3");
    }
  }
  // The neighbours are struck after the target has been claimed, so airplanes set off by this
  // chain choose from a model that already shows this one's target. It also happens when no target
  // was found.
  execSpBlockAirPlaneBom(plane, board, 0, exclude);
  return tracking;
}

// Runs when the airplane arrives and fires the cargo at the target. No exclusion is passed, as the
// move that launched it is over.
void Puzzle::landAirPlane(int t, Vec2 q, kTag board, int carried) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  explosionSmoke(q, rival);
  // The target fires as what it became at take-off; a cell that could not
  // take the kind fires the carried one.
  auto carriedRecord = [&](int kind) {
    // The model is read now, not at take-off, because other blasts may have changed the cell
    // during the flight. If canRemoveBlock refuses the record, the carried kind replaces its own;
    // with a negative kind execSpBlockBom would do nothing. The cell is set again so that the
    // blast is centred on t.
    BlockStruct record = m->getBlock(t, rival);
    if (!m->canRemoveBlock(record)) record.color = kind;
    record.grid = t;
    return record;
  };
  if (PieceKind::isLine(carried)) {
    if (BlockBase* target = pieceAt(t, board)) target->stopActionByTag(BlockBase::kActionLoop);
    if (carried == PieceKind::kColumnLine)
      sp4Effect10(t, rival);
    else
      sp4Effect11(t, rival);
    execSpBlock4(carriedRecord(carried), board, true, -1);
  } else if (carried == PieceKind::kBomb) {
    execSpBlockBom(carriedRecord(PieceKind::kBomb), kNoPartner, board, -1);
  } else {
    removeBlock(t, true, board, true, true);
  }
  playSE(rival, "se/special_20_50.mp3");
}

// Hits the four cells beside an airplane as it takes off, plain pieces before specials like the
// larger blasts. The results are dropped, since launchAirPlane reports its own sprite alone.
void Puzzle::execSpBlockAirPlaneBom(BlockStruct plane, kTag board, int, int exclude) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  const std::vector<int> around = sides(*m, plane.grid);
  for (int c : around)
    if (c >= 0 && c != exclude) {
      const int kind = m->getBlock(c, rival).color;
      if (kind >= 0 && kind <= PieceKind::kCollectible) comboRemoveBlock(c, false, board, exclude, false);
    }
  for (int c : around)
    if (c >= 0 && c != exclude && m->getBlock(c, rival).color >= PieceKind::kColumnLine)
      comboRemoveBlock(c, false, board, exclude, false);
}

// ============================================================================
// Colour bombs
// ============================================================================

int Puzzle::getSp5TargetColor(bool rival) { return SpecialRules::targetColour(*model(), rival); }

// Flies a projectile and calls `arrived` after 0.8 + 0.5 = 1.3 seconds. A negative cell returns
// without calling it, so a caller that has marked a cell busy must pass two real cells.
void Puzzle::sp5Effect(int start, int target, kTag board, std::function<void()> arrived) {
  if (start < 0 || target < 0) return;
  const bool rival = isRival(board);
  engine::Sprite* comet = engine::Sprite::createWithSpriteFrameName("piece_special_50_a_0.png");
  const Vec2 p = cellPosition(start, rival);
  const Vec2 q = cellPosition(target, rival);
  if (!comet) {
    // Without its picture the projectile lands at once: the board waits
    // for its arrival.
    engine::log("colour bomb: no projectile picture, landing at once");
    explosionSmoke(q, rival);
    if (arrived) arrived();
    return;
  }
  const int tag = start + (rival ? kTagProjectileRival : kTagProjectile);
  comet->setScale(effectScale(rival));
  comet->setPosition(p);
  addChild(comet, tag, tag);
  playSE(rival, "se/special_50.mp3");
  const float angle = headingTowards(p, q);
  comet->setRotation(angle);
  smoke(tag, angle, "piece_special_ef_0.png");
  comet->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, q), engine::DelayTime::create(0.5f),
                                            call([this, q, rival, arrived] {
                                              explosionSmoke(q, rival);
                                              if (arrived) arrived();
                                            }),
                                            engine::RemoveSelf::create()));
}

// Fires a colour bomb in one of three ways: with a special partner it turns one colour into that
// special, with another colour bomb it clears the board, and with a plain piece or alone it
// removes one colour.
void Puzzle::execSpBlock5(int from, int to, kTag board) {
  const bool rival = isRival(board);
  if (!rival) lock(10);
  BlocksManager* m = model();
  const BlockStruct a = m->getBlock(from, rival);
  const BlockStruct b = to >= 0 ? m->getBlock(to, rival) : kNoPartner;
  // A copy of the board from before the two pieces are removed; the loops below walk this copy
  // while they change the model.
  const std::vector<BlockStruct> cells = m->getBlocks(rival);
  const bool partner = b.color >= 0;
  int f;
  // Either cell may hold the colour bomb, so f takes the kind of the other one. Two colour bombs
  // leave f as a colour bomb, which the next test rejects and the branch after it picks up.
  if (partner && a.color == PieceKind::kColourBomb)
    f = b.color;
  else if (partner)
    f = a.color;
  else
    f = getSp5TargetColor(rival);

  m->removeGrid(from, rival);
  removeBlock(from, true, board, false, true);
  if (partner) {
    m->removeGrid(to, rival);
    removeBlock(to, true, board, false, true);
  }

  if (f >= PieceKind::kColumnLine && f != PieceKind::kColourBomb) {
    // Every piece of one colour becomes the partner and goes off where its
    // projectile lands. Each target stays busy until then: with a partner
    // that leaves nothing tracked behind (a cross, a bonus turn) the board
    // would otherwise never settle.
    const int c = getSp5TargetColor(rival);
    bool launched = false;
    for (const BlockStruct& p : cells) {
      if (p.color != c) continue;
      // With a line as partner each target draws its own direction, so one move mixes columns and
      // rows. This relies on the row kind following directly after the column kind.
      const int h =
          PieceKind::isLine(f) ? PieceKind::kColumnLine + static_cast<int>(BoardRandom::below(2)) : f;
      // The target is emptied at launch, 1.3 seconds before it goes off, so a blast from an
      // earlier landing does not set it off as a piece.
      m->removeGrid(p.grid, rival);
      blockActionStart(p.grid, rival);
      launched = true;
      // Everything is captured by value, including the record p, because the local board copy is
      // gone by the time the projectile lands.
      sp5Effect(to, p.grid, board, [this, p, f, h, c, board, rival] {
        // An airplane keeps its sprite, since launchAirPlane looks for it at the cell and flies it
        // away.
        if (f != PieceKind::kAirplane) removeBlock(p.grid, true, board, false, true);
        bool handedOver = false;
        if (PieceKind::isLine(h)) {
          if (h == PieceKind::kColumnLine)
            sp4Effect10(p.grid, rival);
          else
            sp4Effect11(p.grid, rival);
          execSpBlock4(BlockStruct{p.grid, h, p.type, p.stage}, board, true, -1);
        } else if (f == PieceKind::kBomb) {
          execSpBlockBom(BlockStruct{p.grid, PieceKind::kBomb, p.type, p.stage}, kNoPartner, board, -1);
        } else if (f == PieceKind::kAirplane) {
          // The piece itself takes off; its flight ends the busy mark.
          handedOver = launchAirPlane(BlockStruct{p.grid, c, p.type, p.stage}, board, -1, -1);
        }
        // Closes the mark opened at launch, once per target; if the airplane took over, ending it
        // here too would count it twice.
        if (!handedOver) blockActionEnd(p.grid, rival);
      });
    }
    if (!launched) {
      // With no target there is no landing to end a mark, so an empty pair on the bomb's cell
      // makes blockActionEnd run all the same.
      blockActionStart(from, rival);
      blockActionEnd(from, rival);
    }
  } else if (partner && a.color == b.color) {
    // Two colour bombs: every other cell takes one hit.
    for (const BlockStruct& g : cells) {
      // The two bombs were removed above. The others go straight to removeBlock and not through
      // comboRemoveBlock, so this loop starts no chains from specials.
      if (g.grid == from || g.grid == to) continue;
      removeBlock(g.grid, true, board, true, true);
      m->removeGrid(g.grid, rival);
    }
    if (engine::SkeletonNode* ring = engine::SkeletonNode::create("spine/piece_special_50_ef.json",
                                                                  "spine/piece_special_50_ef.atlas")) {
      ring->setAnimation(0, "animation", true);
      ring->setPosition(cellPosition(kColourBombsCell, rival));
      if (rival) ring->setScale(kRivalScale);
      addChild(ring, kTagEffect, kTagEffect);
      // The ring's animation loops, so this timed removal is what ends it.
      ring->runAction(
          engine::Sequence::create(engine::DelayTime::create(1.4f), engine::RemoveSelf::create()));
    }
    playSE(rival, "se/special_50_ｗ.mp3");
  } else {
    removeColorBlocks(f, board, from);
  }
}

// Removes the pieces of one kind, either at once when start is negative or each on the arrival of
// a projectile from start. Both ways empty the model straight away, so falling pieces must rely on
// the busy mark and not on the model to know that a sprite is still there.
void Puzzle::removeColorBlocks(int kind, kTag board, int start) {
  const bool rival = isRival(board);
  BlocksManager* m = model();
  bool taken = false;
  for (const BlockStruct& p : m->getBlocks(rival)) {
    // The record may be older than the model, so the cell is checked again and skipped if it has
    // been emptied in the meantime.
    if (p.color != kind || m->getBlock(p.grid, rival).color < 0) continue;
    taken = true;
    blockActionStart(p.grid, rival);
    const int cell = p.grid;
    if (start < 0)
      removeBlock(cell, true, board, true, false);
    else
      sp5Effect(start, cell, board, [this, cell, board] { removeBlock(cell, true, board, true, false); });
    m->removeGrid(cell, rival);
  }
  // The same empty pair as in execSpBlock5, for a kind that has no piece on the board.
  if (!taken) {
    blockActionStart(start, rival);
    blockActionEnd(start, rival);
  }
}
