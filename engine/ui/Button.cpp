/*
 * Keeps up to three pictures and one title label as internal child nodes, and decides which of
 * them show, at what scale, and how large the button is. The picture loaders and rebuildTitle swap
 * or update a child and then run fitToContent, which sets the content size, centres the children
 * and ends in updateLook. Press and enable changes go straight to updateLook, which works out the
 * whole look afresh from the widget's state. The child pointers are plain ones, so a slot is
 * refilled or nulled whenever its node leaves the tree.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

namespace {

constexpr int kPictureZ = -2;
constexpr int kTitleZ = -1;

// Needs at least one character before the extension and compares case exactly: "a.ttf" is a font
// file, while ".ttf" and "a.TTF" are taken as system font names.
bool isFontFile(const std::string& name) {
  return name.size() > 4 &&
         (name.compare(name.size() - 4, 4, ".ttf") == 0 || name.compare(name.size() - 4, 4, ".otf") == 0);
}

}  // namespace

Button* Button::create() { return create("", "", "", TextureResType::LOCAL); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  auto* button = new (std::nothrow) Button();
  if (button && button->init(normal, pressed, disabled, type)) {
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  loadTextures(normal, pressed, disabled, type);
  return true;
}

// ---------------------------------------------------------------------------
// Pictures

Sprite* Button::makePicture(const std::string& name, TextureResType type) const {
  if (name.empty()) return nullptr;
  Sprite* picture =
      type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
  if (!picture) log("button: no picture \"%s\"; left out", name.c_str());
  return picture;
}

void Button::replacePicture(Sprite*& slot, Sprite* picture) {
  // Removing the old node may destroy it, so the slot is overwritten at once, with null when there
  // is no new picture.
  if (slot) slot->removeFromParent();
  slot = picture;
  if (slot) {
    // setOpacity and setColor reach only the pictures present when they run, so a later one has to
    // copy the button's current values here.
    slot->setOpacity(getOpacity());
    slot->setColor(getColor());
    Node::addChild(slot, kPictureZ);
  }
}

void Button::setOpacity(uint8_t opacity) {
  Widget::setOpacity(opacity);
  for (Node* n : {static_cast<Node*>(normal_), static_cast<Node*>(pressed_), static_cast<Node*>(disabled_),
                  static_cast<Node*>(title_)}) {
    if (n) n->setOpacity(opacity);
  }
}

void Button::setColor(const Color3B& color) {
  // The title is left out on purpose of the loop: its colour comes from setTitleColor alone.
  Widget::setColor(color);
  for (Sprite* picture : {normal_, pressed_, disabled_}) {
    if (picture) picture->setColor(color);
  }
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  replacePicture(normal_, makePicture(name, type));
  // Must be set before fitToContent reads it. With "" the flag turns false, which lets the title,
  // if there is one, supply the size again.
  sizeFromPicture_ = normal_ != nullptr;
  fitToContent();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  replacePicture(pressed_, makePicture(name, type));
  fitToContent();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  replacePicture(disabled_, makePicture(name, type));
  fitToContent();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

// The content size follows the normal picture, or the title when there is
// none; every internal child sits at the centre.
void Button::fitToContent() {
  Size size = getContentSize();
  if (normal_) {
    size = normal_->getContentSize();
  } else if (!sizeFromPicture_ && title_) {
    size = title_->getContentSize();
  }
  // Marks the size change as the button's own: a setContentSize call arriving meanwhile returns
  // before it would record the size as the caller's choice.
  settingSize_ = true;
  Widget::setContentSize(size);
  settingSize_ = false;
  // A 240 x 90 normal picture puts the centre at (120, 45); a pressed picture 300 wide then
  // overhangs by 30 on both sides, as nothing is stretched.
  Vec2 centre(size.width / 2, size.height / 2);
  for (Node* n : {static_cast<Node*>(normal_), static_cast<Node*>(pressed_), static_cast<Node*>(disabled_),
                  static_cast<Node*>(title_)}) {
    if (n) {
      n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
      n->setPosition(centre);
    }
  }
  // A picture just added or a title just rebuilt has not been given its visibility or scale for
  // the current state yet.
  updateLook();
}

void Button::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (settingSize_) return;
  // A size set by the caller overrides the picture's (and the title's).
  sizeFromPicture_ = true;
  Vec2 centre(size.width / 2, size.height / 2);
  for (Node* n : {static_cast<Node*>(normal_), static_cast<Node*>(pressed_), static_cast<Node*>(disabled_),
                  static_cast<Node*>(title_)}) {
    if (n) n->setPosition(centre);
  }
}

// ---------------------------------------------------------------------------
// Title

void Button::rebuildTitle() {
  // An existing label only gets the new string. When creation fails the text stays in titleText_
  // and title_ stays null, so the next call tries again.
  if (!title_) {
    title_ = isFontFile(fontName_) ? Label::createWithTTF(titleText_, fontName_, fontSize_)
                                   : Label::createWithSystemFont(titleText_, fontName_, fontSize_);
    if (!title_) {
      log("button: cannot make a title with font \"%s\"", fontName_.c_str());
      return;
    }
    title_->setOpacity(getOpacity());
    Node::addChild(title_, kTitleZ);
  } else {
    title_->setString(titleText_);
  }
  title_->setTextColor(Color4B(titleColor_, 255));
  fitToContent();
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  rebuildTitle();
}

std::string Button::getTitleText() const { return titleText_; }

void Button::setTitleFontName(const std::string& fontName) {
  if (fontName == fontName_) return;
  fontName_ = fontName;
  if (title_) {
    // A different kind of font needs a new label.
    title_->removeFromParent();
    // Null sends rebuildTitle down its creating branch, where the new font name is used. Without a
    // title the name is just stored for later.
    title_ = nullptr;
    rebuildTitle();
  }
}

void Button::setTitleFontSize(float size) {
  // Setting the size before the text builds the label once; the other way round builds it twice.
  if (size == fontSize_) return;
  fontSize_ = size;
  if (title_) {
    title_->removeFromParent();
    title_ = nullptr;
    rebuildTitle();
  }
}

void Button::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  if (title_) title_->setTextColor(Color4B(color, 255));
}

// ---------------------------------------------------------------------------
// Look

void Button::setEnabled(bool enabled) {
  Widget::setEnabled(enabled);
  updateLook();
}

// The argument is ignored because updateLook asks isHighlighted(), which must already hold the new
// state at this point.
void Button::onPressStateChanged(bool) { updateLook(); }

void Button::updateLook() {
  bool pressed = isHighlighted() && isEnabled();
  // Disabled wins over pressed, and a missing picture falls back to the normal one: a disabled
  // button without a disabled picture keeps showing normal_.
  bool showDisabled = !isEnabled() && disabled_;
  bool showPressed = pressed && pressed_ && !showDisabled;
  if (normal_) normal_->setVisible(!showDisabled && !showPressed);
  if (pressed_) pressed_->setVisible(showPressed);
  if (disabled_) disabled_->setVisible(showDisabled);

  // Without a pressed picture the button shows the press by growing.
  float zoom = (pressed && !pressed_ && pressedActionEnabled_) ? 1.0f + zoomScale_ : 1.0f;
  // Scale is written on every call, so a release brings 1.1 (the default zoom) back to 1.
  for (Node* n : {static_cast<Node*>(normal_), static_cast<Node*>(title_)}) {
    if (n) n->setScale(zoom);
  }
}

}  // namespace engine::ui
