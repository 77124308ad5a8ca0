#pragma once
// Button: a widget with normal, pressed and disabled pictures and a title.
//
//   auto* b = ui::Button::create("footer_play.png", "", "footer_play_off.png",
//   ui::Widget::TextureResType::PLIST); b->setZoomScale(0);                        // does not grow when
//   pressed b->addTouchEventListener([](Ref*, ui::Widget::TouchEventType t) {
//     if (t == ui::Widget::TouchEventType::ENDED) { ... }
//   });
//
// Pictures come from sprite frames (PLIST) or files (LOCAL); a name that
// cannot be found leaves that picture out (logged). The content size is the
// normal picture's size; a button without pictures is as large as its title
// (title-only buttons: the title is the hit area).
//
// While pressed: the pressed picture shows when one was given; otherwise
// the pictures and title grow by the zoom scale (default 0.1, so 110 %;
// 0 for none). Disabled: the disabled picture shows when one was given, and
// the button takes no touch (Widget.h has the full touch table). Opacity 0
// keeps it tappable.
//
// The pictures and the title are internal children drawn below the
// button's own children (z -2 and -1), so labels and icons the caller adds
// sit on top. The button's opacity reaches its pictures and title and its
// colour tints its pictures (an invisible hit area is a button at opacity
// 0); the caller's children keep their own, as everywhere in the engine.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
class Label;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
 public:
  static constexpr float kDefaultZoomScale = 0.1f;

  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
            TextureResType type);

  // --- Pictures ---------------------------------------------------------------
  // "" removes the picture. Loading the normal picture sets the content size.
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::LOCAL);
  Sprite* getRendererNormal() const { return normal_; }
  Sprite* getRendererClicked() const { return pressed_; }
  Sprite* getRendererDisabled() const { return disabled_; }

  // --- Press look ---------------------------------------------------------------
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }
  // Off: no zoom even without a pressed picture.
  void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
  bool isPressedActionEnabled() const { return pressedActionEnabled_; }

  // --- Title ------------------------------------------------------------------------
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  // A .ttf path, or a system font name ("" for the default font).
  void setTitleFontName(const std::string& fontName);
  const std::string& getTitleFontName() const { return fontName_; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return fontSize_; }
  void setTitleColor(const Color3B& color);
  Color3B getTitleColor() const { return titleColor_; }
  // The title's label (null until a title is set).
  Label* getTitleRenderer() const { return title_; }

  void setEnabled(bool enabled) override;
  void setContentSize(const Size& size) override;
  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;

 protected:
  void onPressStateChanged(bool highlighted) override;

 private:
  Sprite* makePicture(const std::string& name, TextureResType type) const;
  void replacePicture(Sprite*& slot, Sprite* picture);
  void rebuildTitle();
  void fitToContent();
  void updateLook();

  Sprite* normal_ = nullptr;  // internal children
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  Label* title_ = nullptr;
  std::string titleText_;
  std::string fontName_;
  float fontSize_ = 10;
  Color3B titleColor_ = Color3B::WHITE;
  float zoomScale_ = kDefaultZoomScale;
  bool pressedActionEnabled_ = true;
  bool sizeFromPicture_ = false;
  bool settingSize_ = false;
};

}  // namespace engine::ui
