#pragma once
// AutoPlayer: plays a running play scene the way a player would, headless on
// the virtual clock. It only looks at the scene and the board model and acts
// through touches at design coordinates: the rules stay the scene's own.
//
//   engine::HeadlessDriver driver;
//   Puzzle* puzzle = Puzzle::create(5, false);
//   driver.runWithScene(puzzle);
//   autoplay::AutoPlayer player(driver, puzzle);
//   autoplay::Result result = player.play();       // or player.step() per move
//
// Each move: wait until the player's board is at rest and open to touches,
// closing help pages with their OK button; think for a moment (the rival's
// clock runs meanwhile); then play the candidate of the board's hint search
// that does most for the goals still open, by a drag from the piece to its
// neighbour or two taps for a special set off in place. A move that has not
// settled within `settleSeconds` of virtual time stops the run as Stalled.
//
// The end: a clear is followed through the clear sequence until the scene is
// left (unless `followClear` is off); a lost stage's continue offer is
// declined with its close button (a loss stays a loss) or, with
// `takeContinues`, bought with the coin button while the store pays.
//
// Engine thread only; the scene must be the driver's running scene.

#include <cstdint>
#include <string>
#include <vector>

#include "board/HintStruct.h"

class Puzzle;
namespace engine {
class HeadlessDriver;
class Node;
}  // namespace engine

namespace autoplay {

enum class Outcome {
  Playing,     // step() only: the stage goes on
  Won,         // every goal met
  OutOfMoves,  // lost: the moves ran out
  RivalWon,    // lost: the rival met its goals first
  Stalled,     // the scene did not come to rest in time
  Stuck,       // the board offered no move the scene accepted
};
const char* outcomeName(Outcome outcome);
inline bool isFailure(Outcome outcome) { return outcome == Outcome::Stalled || outcome == Outcome::Stuck; }

struct Options {
  // Seconds the player looks at a board at rest before touching it.
  double thinkSeconds = 1.0;
  // Longest virtual time from a move to the board at rest again.
  double settleSeconds = 60.0;
  // Longest virtual time for the start sequence and for the clear sequence.
  double startSeconds = 30.0;
  double clearSeconds = 240.0;
  // Follow a clear until the scene is left.
  bool followClear = true;
  // Buy continues (coin button) instead of declining the offer.
  bool takeContinues = false;
  // Moves after which the run counts as stuck (bonus-turn pieces add moves).
  int maxMoves = 400;
};

struct Result {
  Outcome outcome = Outcome::Playing;
  int turns = 0;        // moves the stage gave at the start
  int moves = 0;        // moves the scene charged
  int movesLeft = 0;    // on the counter when the stage ended
  int continues = 0;    // continues taken
  int pagesClosed = 0;  // help pages closed with OK
  int rejected = 0;     // candidate touches the scene did not take
  double seconds = 0;   // virtual time since the player took over
  std::string message;  // why a run failed, and where
};

class AutoPlayer {
 public:
  // Holds on to the scene while it plays.
  AutoPlayer(engine::HeadlessDriver& driver, Puzzle* puzzle, Options options = {});
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Plays until the stage has ended (or failed).
  Result play();
  // Plays one move: waits for the board, moves, waits until it is at rest
  // again. Returns Playing while the stage goes on.
  Outcome step();
  const Result& result() const { return result_; }

  // The move the player would make on the board as it stands, with its
  // score (-1 grid when there is none).
  struct Choice {
    HintStruct move;
    double score = 0;
  };
  static std::vector<Choice> rankMoves(const Puzzle* puzzle);

 private:
  enum class Wait { Ready, Ended, Timeout };
  // Ticks until the player may move or the stage has ended, answering
  // windows on the way.
  Wait waitForTurn(double seconds);
  // Answers the window on top, if it is ready for a touch; true when a touch
  // went to it.
  bool answerWindow();
  bool boardAtRest() const;
  bool sceneLeft() const;
  bool ended();
  bool tryMove(const HintStruct& move);
  void finishClear();
  void fail(Outcome outcome, const std::string& what);
  std::string where() const;
  bool settled(const engine::Node* node) const;

  engine::HeadlessDriver& driver_;
  Puzzle* puzzle_;
  Options options_;
  Result result_;
  double began_ = 0;
  int startTurns_ = -1;
  int loseState_ = 0;  // when the offer came
  double windowSince_ = -1;
};

}  // namespace autoplay
