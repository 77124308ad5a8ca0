#pragma once
// EditorNumber: reads the numbers typed into the level editor's boxes and
// checks them before they reach the level store. A number is an optional
// sign and the leading digits (the rest of the text ignored); a value is
// accepted only inside its range, so a typed cell never indexes the store's
// per-cell slots unchecked and a typed count never removes a goal.
//
//   EditorNumber::Reading r = EditorNumber::readCell(box->getText(), "warp target");
//   if (!r.ok) showMessage(r.message);

#include <string>

class EditorNumber {
 public:
  static constexpr int kFirstCell = 0;
  static constexpr int kLastCell = 80;
  // Turn and goal counts: the boxes hold three digits.
  static constexpr int kMinCount = 1;
  static constexpr int kMaxCount = 999;

  struct Reading {
    bool ok = false;
    int value = 0;
    std::string message;  // why it was refused; empty when accepted
  };

  // True when the text starts (after an optional sign) with a digit.
  static bool hasNumber(const std::string& text);
  // The leading number, clamped to the int range; 0 without digits.
  static int leadingNumber(const std::string& text);

  // `what` names the box in the message, e.g. "warp row 2 target".
  static Reading readInRange(const std::string& text, int low, int high, const std::string& what);
  static Reading readCell(const std::string& text, const std::string& what);
  static Reading readCount(const std::string& text, const std::string& what);
};
