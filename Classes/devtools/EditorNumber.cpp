/*
 * Turns typed text into a checked number: leadingNumber parses and clamps, and readInRange refuses
 * text without digits or a value outside its limits. readCell and readCount only supply the
 * limits.
 */
#include "devtools/EditorNumber.h"

#include <cctype>
#include <climits>

namespace {

size_t signLength(const std::string& text) {
  return !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
}

}  // namespace

bool EditorNumber::hasNumber(const std::string& text) {
  const size_t at = signLength(text);
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

int EditorNumber::leadingNumber(const std::string& text) {
  // Starting after the sign means "-12ab" reads as -12: the loop takes 1 and 2 and stops at the a.
  size_t at = signLength(text);
  const bool negative = at == 1 && text[0] == '-';
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    // Past the int range: stop growing, the clamp below says how far.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  // The cap is INT_MAX + 1, so a long negative number negates to exactly INT_MIN, and a long
  // positive one still falls to the INT_MAX clamp.
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

EditorNumber::Reading EditorNumber::readInRange(const std::string& text, int low, int high,
                                                const std::string& what) {
  Reading r;
  if (!hasNumber(text)) {
    r.message = what + ": \"" + text + "\" is not a number";
    return r;
  }
  r.value = leadingNumber(text);
  // Both limits are accepted. A refused number stays in value with ok false, so callers must test
  // ok first.
  if (r.value < low || r.value > high) {
    r.message = what + ": " + std::to_string(r.value) + " is outside " + std::to_string(low) + "-" +
                std::to_string(high);
    return r;
  }
  r.ok = true;
  return r;
}

EditorNumber::Reading EditorNumber::readCell(const std::string& text, const std::string& what) {
  return readInRange(text, kFirstCell, kLastCell, what);
}

EditorNumber::Reading EditorNumber::readCount(const std::string& text, const std::string& what) {
  return readInRange(text, kMinCount, kMaxCount, what);
}
