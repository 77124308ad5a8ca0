#pragma once
// Label: a node showing a line or block of text.
//
//   Label::createWithTTF("12,345", "fonts/logotypejp_mp_b_1.1.ttf", 30)
//   Label::createWithSystemFont("ステージ", "", 30)    // "" = the system font
//
// The label sizes itself to its text unless given dimensions; a maximum line
// width wraps longer lines at word breaks (between any two CJK characters,
// following the usual line-start and line-end rules). Real newlines break
// lines. Text is UTF-8. The text is drawn white and tinted by the node's
// colour (and the text colour, for TTF labels), so setColor recolours it.
// Characters the TTF font lacks come from the system font.

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"

namespace engine {

class Label : public Node {
 public:
  // nullptr (and a log line) when the font file cannot be opened.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO,
                              TextHAlignment hAlign = TextHAlignment::LEFT,
                              TextVAlignment vAlign = TextVAlignment::TOP);
  // Any font name means the system font chain (the game passes "").
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlign = TextHAlignment::LEFT,
                                     TextVAlignment vAlign = TextVAlignment::TOP);
  static Label* create();

  Label();
  bool init() override;
  bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                    const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Lines after wrapping.
  int getStringNumLines() const { return lineCount_; }

  void setSystemFontSize(float size);
  void setTTFFontSize(float size) { setSystemFontSize(size); }
  float getFontSize() const { return static_cast<float>(style_.size); }
  const std::string& getFontFile() const { return fontFile_; }

  // 0 = no limit.
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return style_.maxLineWidth; }
  // A fixed box (0 x 0 = fit the text); its width also wraps.
  void setDimensions(float width, float height);
  Size getDimensions() const { return Size(style_.width, style_.height); }
  void setWidth(float width) { setDimensions(width, style_.height); }
  void setHeight(float height) { setDimensions(style_.width, height); }

  void setAlignment(TextHAlignment hAlign);
  void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
  void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign); }
  void setVerticalAlignment(TextVAlignment vAlign);
  TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
  TextVAlignment getVerticalAlignment() const { return style_.vAlign; }

  // Extra space after every character (negative tightens).
  void setAdditionalKerning(float space);
  float getAdditionalKerning() const { return style_.additionalKerning; }
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return style_.lineSpacing; }

  // Text colour, multiplied with the node colour and opacity.
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }

  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;

  // The text's picture (nullptr for an empty text).
  Texture2D* getTexture() const { return texture_.get(); }

  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 protected:
  void updateColor() override;
  void relayout();

  std::string text_;
  std::string fontFile_;  // "" = system font
  TextStyle style_;
  int lineCount_ = 0;
  Color4B textColor_ = Color4B::WHITE;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  RefPtr<Texture2D> texture_;
  Quad quad_{};
};

}  // namespace engine
