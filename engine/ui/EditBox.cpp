/*
 * Shows one label for either the text or the placeholder, and runs the editing session that
 * changes the text. A tap calls openKeyboard, which attaches the box to TextInput and adds a
 * listener for touches outside; typed input then goes through text_, which applies the rules, and
 * on to textChanged, which redraws and tells the delegate. A session ends through endEditing or,
 * when another receiver takes over, through detachedFromTextInput. Both are guarded by editing_,
 * so one session reports its end once.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Touch.h"

namespace engine::ui {

namespace {

bool isFontFile(const std::string& name) {
  return name.size() > 4 &&
         (name.compare(name.size() - 4, 4, ".ttf") == 0 || name.compare(name.size() - 4, 4, ".otf") == 0);
}

// Starts empty, since refresh sets the string and colour right after creating the label.
Label* makeLabel(const std::string& fontName, int fontSize) {
  return isFontFile(fontName) ? Label::createWithTTF("", fontName, static_cast<float>(fontSize))
                              : Label::createWithSystemFont("", fontName, static_cast<float>(fontSize));
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type) {
  auto* box = new (std::nothrow) EditBox();
  if (box && box->init(size, background, type)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

EditBox::~EditBox() {
  // Tears down without telling the delegate: a box in its destructor must not be handed out or
  // retained again.
  TextInput::detach(this);
  dropTouchListener(outsideListener_);
}

bool EditBox::init(const Size& size, const std::string& background, TextureResType type) {
  if (!Widget::init()) return false;
  if (!background.empty()) {
    Scale9Sprite* nine = type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(background)
                                                       : Scale9Sprite::create(background);
    if (nine) {
      background_ = nine;
      Node::addChild(background_, -2);
    } else {
      log("edit box: no background \"%s\"", background.c_str());
    }
  }
  setTouchEnabled(true);
  // Comes after the background exists, so that it gets stretched, and before refresh, which reads
  // the height to place the label.
  setContentSize(size);
  refresh();
  return true;
}

void EditBox::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (background_) {
    background_->setContentSize(size);
    background_->setAnchorPoint(Vec2::ZERO);
    background_->setPosition(Vec2::ZERO);
  }
  // No label exists yet during init; refresh sets the same position when it makes one. A box 50
  // high puts it at (6, 25).
  if (label_) label_->setPosition(Vec2(kTextMargin, size.height / 2));
}

// ---------------------------------------------------------------------------
// Text and look

void EditBox::setText(const std::string& text) {
  text_.setText(text);
  refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setInputMode(InputMode mode) {
  // Kept besides the rule in text_, because ANY and SINGLE_LINE both map to Any and getInputMode
  // has to tell them apart.
  mode_ = mode;
  switch (mode) {
    case InputMode::NUMERIC:
      text_.setInputMode(ui::InputMode::Numeric);
      break;
    case InputMode::PHONE_NUMBER:
      text_.setInputMode(ui::InputMode::PhoneNumber);
      break;
    case InputMode::DECIMAL:
      text_.setInputMode(ui::InputMode::Decimal);
      break;
    case InputMode::ANY:
    case InputMode::SINGLE_LINE:
      text_.setInputMode(ui::InputMode::Any);
      break;
  }
}

void EditBox::setFont(const std::string& fontName, int fontSize) {
  fontName_ = fontName;
  fontSize_ = fontSize;
  if (label_) {
    label_->removeFromParent();
    // refresh creates a label only when this is null, so clearing it is what brings the new font
    // in.
    label_ = nullptr;
  }
  refresh();
}

void EditBox::setFontColor(const Color3B& color) {
  fontColor_ = color;
  refresh();
}

void EditBox::setPlaceholderFont(const std::string& fontName, int fontSize) {
  placeholderFontName_ = fontName;
  placeholderFontSize_ = fontSize;
  refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
  placeholderColor_ = color;
  refresh();
}

void EditBox::refresh() {
  if (!label_) {
    label_ = makeLabel(fontName_, fontSize_);
    // A label that cannot be made leaves the box without visible text; the next refresh tries
    // again.
    if (!label_) return;
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    label_->setPosition(Vec2(kTextMargin, getContentSize().height / 2));
    Node::addChild(label_, -1);
  }
  bool showPlaceholder = text_.text().empty();
  label_->setString(showPlaceholder ? placeholder_ : text_.text());
  label_->setTextColor(Color4B(showPlaceholder ? placeholderColor_ : fontColor_, 255));
}

// ---------------------------------------------------------------------------
// Editing

void EditBox::onTouchEnded(Touch* touch, Event* event) {
  // Judged before the base handler runs, so nothing that handler changes can alter the answer.
  bool tapped = !takenByInterceptor() && isEnabled() && hitTest(touch->getLocation());
  Widget::onTouchEnded(touch, event);
  if (tapped) openKeyboard();
}

void EditBox::openKeyboard() {
  if (editing_) return;
  editing_ = true;
  // Holds the box until the function returns, since attaching or the delegate's callback may drop
  // the last other reference.
  RefPtr<EditBox> keepAlive(this);
  TextInput::attach(this);
  outsideListener_ = EventListenerTouchOneByOne::create();
  // The member pointer is used until dropTouchListener, so the box holds its own reference.
  outsideListener_->retain();
  outsideListener_->onTouchBegan = [this](Touch* touch, Event*) {
    if (!hitTest(touch->getLocation())) closeKeyboard();
    return false;  // never takes the touch: whatever is there still gets it
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(outsideListener_, -1);
  if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
  if (editing_) endEditing(false);
}

void EditBox::endEditing(bool byReturn) {
  if (!editing_) return;
  // Cleared before detaching and before the delegate runs, so a nested closeKeyboard or
  // detachedFromTextInput returns at once.
  editing_ = false;
  TextInput::detach(this);
  dropTouchListener(outsideListener_);
  RefPtr<EditBox> keepAlive(this);
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
  // delegate_ is read again because the callback above may have cleared it.
  if (byReturn && delegate_) delegate_->editBoxReturn(this);
}

void EditBox::textChanged() {
  refresh();
  if (delegate_) {
    RefPtr<EditBox> keepAlive(this);
    // The delegate may call setText from here without recursion, as setText refreshes but does not
    // come back to textChanged.
    delegate_->editBoxTextChanged(this, text_.text());
  }
}

void EditBox::insertText(std::string_view utf8) {
  if (!editing_) return;
  // Input that is refused entirely leaves the text as it was, and the delegate hears nothing.
  if (text_.insert(utf8)) textChanged();
}

void EditBox::deleteBackward() {
  if (!editing_) return;
  if (text_.backspace()) textChanged();
}

void EditBox::returnPressed() { endEditing(true); }

void EditBox::detachedFromTextInput() {
  // Another box took the keyboard: this one's editing ends.
  if (!editing_) return;
  editing_ = false;
  dropTouchListener(outsideListener_);
  RefPtr<EditBox> keepAlive(this);
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::onExit() {
  // Runs before the base class leaves the stage, so the delegate's end callback comes first.
  closeKeyboard();
  Widget::onExit();
}

}  // namespace engine::ui
