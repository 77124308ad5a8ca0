#pragma once
// EditBox: a single-line text field.
//
//   auto* box = ui::EditBox::create(Size(150, 50), "images/green_edit.png");
//   box->setInputMode(ui::EditBox::InputMode::PHONE_NUMBER);
//   box->setMaxLength(3);
//   box->setDelegate(this);
//
// A tap (a touch that begins and ends on the box) starts editing: the box
// attaches itself to TextInput, which feeds it SDL's text input on the
// desktop and injected text in tests. Typed text passes the box's rules
// (EditText.h: maximum length in characters, input mode, no line breaks).
// The return key, a touch anywhere outside the box, another box starting to
// edit, closeKeyboard() and the box leaving the stage end editing.
//
// Delegate order: began (editing starts); text changed (after every change
// that typing makes, not after setText); ended (editing stops); return
// (after ended, when the return key stopped it).
//
// Shows the text in the font colour, or the placeholder in its colour while
// the text is empty; left-aligned with a small margin, vertically centred.

#include <string>

#include "engine/platform/TextInput.h"
#include "engine/ui/EditText.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* box) {}
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
  virtual void editBoxEditingDidEnd(EditBox* box) {}
  virtual void editBoxReturn(EditBox* box) {}
};

class EditBox : public Widget, public TextInputReceiver {
 public:
  enum class InputMode { ANY, NUMERIC, PHONE_NUMBER, DECIMAL, SINGLE_LINE };
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
  static constexpr float kTextMargin = 6;

  // The background is a nine-patch of a file (LOCAL) or a sprite frame
  // (PLIST) stretched to `size`; an empty name or a missing picture leaves
  // the box without background (logged when missing).
  static EditBox* create(const Size& size, const std::string& background,
                         TextureResType type = TextureResType::LOCAL);
  bool init(const Size& size, const std::string& background, TextureResType type);
  ~EditBox() override;

  // --- Text -------------------------------------------------------------------
  void setText(const std::string& text);
  const std::string& getText() const { return text_.text(); }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setMaxLength(int maxLength) {
    text_.setMaxLength(maxLength);
    refresh();
  }
  int getMaxLength() const { return text_.maxLength(); }
  void setInputMode(InputMode mode);
  InputMode getInputMode() const { return mode_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  KeyboardReturnType getReturnType() const { return returnType_; }

  // --- Look ---------------------------------------------------------------------
  void setFont(const std::string& fontName, int fontSize);
  void setFontColor(const Color3B& color);
  void setPlaceholderFont(const std::string& fontName, int fontSize);
  void setPlaceholderFontColor(const Color3B& color);
  // The label showing the text or the placeholder.
  Label* getTextRenderer() const { return label_; }

  // --- Editing ----------------------------------------------------------------------
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
  EditBoxDelegate* getDelegate() const { return delegate_; }
  void openKeyboard();
  void closeKeyboard();
  bool isEditing() const { return editing_; }

  // TextInputReceiver
  void insertText(std::string_view utf8) override;
  void deleteBackward() override;
  void returnPressed() override;
  void detachedFromTextInput() override;

  void onExit() override;
  void setContentSize(const Size& size) override;

 protected:
  void onTouchEnded(Touch* touch, Event* event) override;

 private:
  void refresh();
  void endEditing(bool byReturn);
  void textChanged();

  EditText text_;
  InputMode mode_ = InputMode::ANY;
  KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
  std::string placeholder_;
  std::string fontName_;
  int fontSize_ = 20;
  std::string placeholderFontName_;
  int placeholderFontSize_ = 20;
  Color3B fontColor_ = Color3B::WHITE;
  Color3B placeholderColor_ = Color3B::GRAY;
  Node* background_ = nullptr;  // internal children
  Label* label_ = nullptr;
  EditBoxDelegate* delegate_ = nullptr;
  bool editing_ = false;
  // While editing: sees every touch first and ends editing on one outside.
  EventListenerTouchOneByOne* outsideListener_ = nullptr;
};

}  // namespace engine::ui
