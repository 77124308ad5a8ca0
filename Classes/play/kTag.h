#pragma once
// Which board a piece belongs to, and the base of its node tag: a piece's
// node tag (and its z-order when it is added) is the base plus its cell.

enum kTag : int {
  kTagBlock = 811,    // the player's board
  kTagEBlock = 1819,  // the rival's board
};
