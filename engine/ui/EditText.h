#pragma once
// The text of a single-line edit box and the rules for what may be typed:
// maximum length in characters (not bytes), input mode, no line breaks.
// Pure; EditBox feeds it from SDL's text input or from a test's injection.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

enum class InputMode {
  Any,          // any text on one line
  Numeric,      // digits only
  PhoneNumber,  // digits and + * #
  Decimal,      // digits, one '.', a leading '-'
};

// Number of code points in UTF-8 text (a stray byte counts as one).
size_t utf8Length(std::string_view text);
// The first `count` code points of UTF-8 text.
std::string utf8Prefix(std::string_view text, size_t count);

class EditText {
 public:
  // 0 or less means no limit.
  void setMaxLength(int maxLength);
  int maxLength() const { return maxLength_; }

  void setInputMode(InputMode mode) { mode_ = mode; }
  InputMode inputMode() const { return mode_; }

  const std::string& text() const { return text_; }
  // Replaces the text, cut to the maximum length; the input mode is not
  // applied (the program may show any text it likes).
  void setText(std::string_view text);

  // Appends typed text: characters the mode refuses and line breaks are
  // dropped, and the rest is cut at the maximum length. Returns true when
  // the text changed.
  bool insert(std::string_view typed);
  // Removes the last character. Returns true when the text changed.
  bool backspace();

 private:
  bool accepts(char32_t c, const std::string& sofar) const;

  std::string text_;
  int maxLength_ = 0;
  InputMode mode_ = InputMode::Any;
};

}  // namespace engine::ui
