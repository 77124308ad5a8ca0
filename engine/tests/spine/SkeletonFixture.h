#pragma once
// A small skeleton used by the runtime's tests: a root bone with a body
// box, an arm bone 10 points to the right with a 4 x 4 hand, and three
// animations whose values are easy to work out by hand.

#include <memory>
#include <string>

#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"

namespace engine::spine::testing {

inline const char* kAtlasPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>fixture.png</string>
  <key>frames</key>
  <dict>
    <key>r_box</key>
    <dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
          <key>w</key><integer>20</integer><key>h</key><integer>10</integer></dict>
    <key>r_hand</key>
    <dict><key>x</key><integer>20</integer><key>y</key><integer>0</integer>
          <key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>
  </dict>
</dict>
</plist>
)";

// "turn" (1 s): the arm turns 0 -> 90 degrees and grows (1, 1) -> (2, 3);
// the root moves x 0 -> 10 linearly, holds 10 (stepped) to 1 s, then 20;
// the body fades to (55, 155, 255, 0), hides at 0.5 s and returns at 0.75 s.
// "still" (0.5 s): the arm held at 30 degrees.
// "wave" (2 s): the arm swings -45 -> 45 -> -45.
inline const char* kSkeletonJson = R"({
  "format": 1,
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10, "y": 0 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "box",
      "attachments": { "box": { "region": "r_box" } } },
    { "name": "hand", "bone": "arm", "attachment": "hand",
      "attachments": { "hand": { "region": "r_hand", "x": 5, "width": 4, "height": 4 } } }
  ],
  "animations": {
    "turn": {
      "bones": {
        "arm": {
          "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ],
          "scale":  [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 3 } ]
        },
        "root": {
          "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 10, "y": 0, "curve": "stepped" },
                         { "time": 1, "x": 20, "y": 0 } ]
        }
      },
      "slots": {
        "body": {
          "color": [ { "time": 0, "color": [255, 255, 255, 255] }, { "time": 1, "color": [55, 155, 255, 0] } ],
          "attachment": [ { "time": 0, "name": "box" }, { "time": 0.5, "name": null }, { "time": 0.75, "name": "box" } ]
        }
      }
    },
    "still": {
      "duration": 0.5,
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": 30 } ] } }
    },
    "wave": {
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": -45 }, { "time": 1, "angle": 45 },
                                      { "time": 2, "angle": -45 } ] } }
    }
  }
})";

inline std::shared_ptr<const SkeletonData> loadFixture(float scale = 1.0f) {
  auto atlas = Atlas::parse(kAtlasPlist);
  if (!atlas) return nullptr;
  return SkeletonData::parse(kSkeletonJson, *atlas, scale);
}

}  // namespace engine::spine::testing
