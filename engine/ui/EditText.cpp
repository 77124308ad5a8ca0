/*
 * Holds the text rules of an edit field, counting in UTF-8 code points rather than bytes. decode
 * is the base: the length, prefix and insert loops step through text with it, and it moves at
 * least one byte on even over broken input, so they end.
 */
#include "engine/ui/EditText.h"

namespace engine::ui {

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`; a stray
// continuation or invalid lead byte is taken alone.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Splits `text` at `pos` into one code point; returns its byte length and the
// decoded value (U+FFFD for a broken sequence).
size_t decode(std::string_view text, size_t pos, char32_t& out) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  size_t n = sequenceLength(lead);
  // A sequence cut off by the end of the text counts as one broken character per byte.
  if (pos + n > text.size()) {
    out = 0xFFFD;
    return 1;
  }
  if (n == 1) {
    out = lead < 0x80 ? lead : 0xFFFD;
    return 1;
  }
  // Keeps the lead byte's payload bits. For C3 A9, n is 2 and the mask 0x1F, leaving 3; adding the
  // next six bits gives U+00E9.
  char32_t c = lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      out = 0xFFFD;
      return 1;
    }
    c = (c << 6) | (b & 0x3F);
  }
  out = c;
  return n;
}

}  // namespace

size_t utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    char32_t c;
    pos += decode(text, pos, c);
  }
  return count;
}

std::string utf8Prefix(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t i = 0; i < count && pos < text.size(); ++i) {
    char32_t c;
    pos += decode(text, pos, c);
  }
  return std::string(text.substr(0, pos));
}

void EditText::setMaxLength(int maxLength) {
  // Zero or less means no limit.
  maxLength_ = maxLength > 0 ? maxLength : 0;
  if (maxLength_ > 0) text_ = utf8Prefix(text_, static_cast<size_t>(maxLength_));
}

void EditText::setText(std::string_view text) {
  text_ = maxLength_ > 0 ? utf8Prefix(text, static_cast<size_t>(maxLength_)) : std::string(text);
}

bool EditText::accepts(char32_t c, const std::string& sofar) const {
  if (c == '\n' || c == '\r' || c < 0x20 || c == 0x7F) return false;
  bool digit = c >= '0' && c <= '9';
  switch (mode_) {
    case InputMode::Any:
      return true;
    case InputMode::Numeric:
      return digit;
    case InputMode::PhoneNumber:
      return digit || c == '+' || c == '*' || c == '#';
    case InputMode::Decimal:
      // One point at most, and a minus only in front.
      if (c == '.') return sofar.find('.') == std::string::npos;
      if (c == '-') return sofar.empty();
      return digit;
  }
  return false;
}

bool EditText::insert(std::string_view typed) {
  std::string next = text_;
  size_t length = utf8Length(next);
  for (size_t pos = 0; pos < typed.size();) {
    char32_t c;
    size_t n = decode(typed, pos, c);
    if (maxLength_ > 0 && length >= static_cast<size_t>(maxLength_)) break;
    // Checked against next, not text_, so a paste obeys its own earlier characters: "1.2.3" into
    // an empty Decimal field gives "1.23".
    if (c != 0xFFFD && accepts(c, next)) {
      next.append(typed.substr(pos, n));
      ++length;
    }
    pos += n;
  }
  if (next == text_) return false;
  text_ = std::move(next);
  return true;
}

bool EditText::backspace() {
  if (text_.empty()) return false;
  // Steps back over continuation bytes to the lead byte, so a three-byte character goes as a
  // whole.
  size_t pos = text_.size() - 1;
  while (pos > 0 && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80) --pos;
  text_.erase(pos);
  return true;
}

}  // namespace engine::ui
