// What typing does to an edit box's text: maximum length in characters,
// input modes, line breaks, backspace over multi-byte characters.

#include <gtest/gtest.h>

#include "engine/ui/EditText.h"

namespace engine::ui {
namespace {

// Text is put through EditText directly, with no scene, keyboard or delegate involved. Typed text
// goes in by insert(), which applies the input mode and the maximum length, while setText()
// applies the length alone. Lengths and backspace work on whole UTF-8 characters, so several cases
// use Japanese text or broken bytes.
TEST(UiEditText, TypedTextFollowsModeAndMaximumLength) {
  struct Row {
    InputMode mode;
    // 0 means no limit.
    int maxLength;
    const char* start;
    const char* typed;
    const char* expected;
  };
  // In Decimal mode a minus counts only at the very front and a second point is dropped, so
  // "-1.2.3-" becomes "-1.23".
  const Row rows[] = {
      {InputMode::Any, 0, "", "hello world", "hello world"},
      {InputMode::Any, 5, "", "hello world", "hello"},
      {InputMode::Any, 0, "", "two\nlines\r", "twolines"},
      {InputMode::Any, 3, "", "ウサギさん", "ウサギ"},  // characters, not bytes
      {InputMode::Numeric, 3, "", "1a2b3c4", "123"},
      {InputMode::Numeric, 3, "12", "345", "123"},
      {InputMode::Numeric, 0, "", "-1.5", "15"},
      {InputMode::Numeric, 2, "", "７8", "8"},  // full-width digits are not digits
      {InputMode::PhoneNumber, 3, "", "+8#1", "+8#"},
      {InputMode::PhoneNumber, 3, "", "a9", "9"},
      {InputMode::Decimal, 0, "", "-1.2.3-", "-1.23"},
      {InputMode::Decimal, 0, "4", "-", "4"},
  };
  for (const Row& r : rows) {
    EditText t;
    t.setInputMode(r.mode);
    t.setMaxLength(r.maxLength);
    t.setText(r.start);
    t.insert(r.typed);
    EXPECT_EQ(t.text(), r.expected) << "typed \"" << r.typed << "\"";
  }
}

TEST(UiEditText, InsertReportsWhetherTheTextChanged) {
  EditText t;
  t.setInputMode(InputMode::Numeric);
  t.setMaxLength(2);
  EXPECT_TRUE(t.insert("1"));
  EXPECT_FALSE(t.insert("x"));
  EXPECT_TRUE(t.insert("2"));
  EXPECT_FALSE(t.insert("3")) << "full";
  EXPECT_TRUE(t.backspace());
  EXPECT_EQ(t.text(), "1");
}

TEST(UiEditText, BackspaceRemovesWholeCharacters) {
  EditText t;
  // The second character takes three bytes in UTF-8; one backspace must remove them all.
  t.setText("aウ");
  EXPECT_TRUE(t.backspace());
  EXPECT_EQ(t.text(), "a");
  EXPECT_TRUE(t.backspace());
  EXPECT_FALSE(t.backspace());
  EXPECT_EQ(t.text(), "");
}

TEST(UiEditText, ProgramTextIsCutToTheMaximumOnly) {
  EditText t;
  t.setInputMode(InputMode::Numeric);
  t.setMaxLength(3);
  // Letters survive although the mode is Numeric.
  t.setText("abcdef");
  EXPECT_EQ(t.text(), "abc");
  t.setMaxLength(2);  // lowering the limit cuts what is there
  EXPECT_EQ(t.text(), "ab");
}

TEST(UiEditText, BrokenUtf8NeitherCrashesNorSlipsThrough) {
  EditText t;
  // The literals are split because "\x82b" would be read as one longer hex escape.
  t.insert(std::string("a\xE3\x82") + "b\xFF" + "c");
  EXPECT_EQ(t.text(), "abc");
  // Each stray byte counts as one character.
  EXPECT_EQ(utf8Length("\xE3\x82"), 2u);
  EXPECT_EQ(utf8Prefix("ウサギ", 2), "ウサ");
}

}  // namespace
}  // namespace engine::ui
