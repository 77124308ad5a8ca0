#pragma once
// What the board model needs to know of the screen: the engine's visible
// area, in design points with y growing upwards. The play scene implements it
// over the director; without one the model assumes the game's design size
// at the origin.

struct BoardPoint {
  float x = 0;
  float y = 0;

  friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

struct BoardRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

class BoardViewport {
 public:
  virtual ~BoardViewport() = default;
  virtual BoardRect getVisibleArea() const = 0;
};
