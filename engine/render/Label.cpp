/*
 * Shows text as a single textured quad. Setters that affect the layout store their value in style_
 * and call relayout, which renders the text to a bitmap, uploads it and resizes the node and quad.
 * Colour and opacity are not passed to the text rendering, so they only rewrite the vertex colours
 * in updateColor, and draw submits the finished quad.
 */
#include "engine/render/Label.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
  // The path is tested before canOpenFont, so an unresolved name is not opened. The label is then
  // given the resolved path, not the caller's name.
  if (fontFile.empty() || path.empty() || !canOpenFont(path)) {
    log("label: cannot open the font \"%s\"", fontFile.c_str());
    return nullptr;
  }
  auto* l = new (std::nothrow) Label();
  if (l && l->initWithFont(text, path, fontSize, dimensions, hAlign, vAlign))
    return static_cast<Label*>(l->autorelease());
  delete l;
  return nullptr;
}

// The font name is ignored; the style gets an empty font file instead.
Label* Label::createWithSystemFont(const std::string& text, const std::string& /*font*/, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  auto* l = new (std::nothrow) Label();
  if (l && l->initWithFont(text, "", fontSize, dimensions, hAlign, vAlign))
    return static_cast<Label*>(l->autorelease());
  delete l;
  return nullptr;
}

Label* Label::create() { return createRef<Label>(); }

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Label::init() { return initWithFont("", "", 12, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP); }

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  fontFile_ = fontFile;
  style_.fontFile = fontFile;
  // Rounded to whole units and at least 1: 12.5 becomes 13, and 0.3 becomes 1.
  style_.size = std::max(1, static_cast<int>(std::lround(fontSize)));
  style_.width = dimensions.width;
  style_.height = dimensions.height;
  style_.hAlign = hAlign;
  style_.vAlign = vAlign;
  text_ = text;
  // Called directly, because setString returns early when the text has not changed and would skip
  // the first layout.
  relayout();
  return true;
}

void Label::setString(const std::string& text) {
  // Setting the same text each frame costs no rendering; the other layout setters have no such
  // check.
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setSystemFontSize(float size) {
  style_.size = std::max(1, static_cast<int>(std::lround(size)));
  relayout();
}

void Label::setMaxLineWidth(float width) {
  // Negative widths become 0; kerning and line spacing below are taken as given.
  style_.maxLineWidth = std::max(0.0f, width);
  relayout();
}

void Label::setDimensions(float width, float height) {
  style_.width = std::max(0.0f, width);
  style_.height = std::max(0.0f, height);
  relayout();
}

void Label::setAlignment(TextHAlignment hAlign) {
  style_.hAlign = hAlign;
  relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
  style_.hAlign = hAlign;
  style_.vAlign = vAlign;
  relayout();
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
  style_.vAlign = vAlign;
  relayout();
}

void Label::setAdditionalKerning(float space) {
  style_.additionalKerning = space;
  relayout();
}

void Label::setLineSpacing(float spacing) {
  style_.lineSpacing = spacing;
  relayout();
}

void Label::setTextColor(const Color4B& color) {
  textColor_ = color;
  updateColor();
}

void Label::setOpacity(uint8_t opacity) {
  // The base class goes first, since updateColor reads the displayed opacity it maintains;
  // setColor follows the same order.
  Node::setOpacity(opacity);
  updateColor();
}

void Label::setColor(const Color3B& color) {
  Node::setColor(color);
  updateColor();
}

void Label::relayout() {
  TextImage image = renderText(text_, style_);
  lineCount_ = image.lineCount;
  // The size is read before the bitmap is moved into the texture below.
  float w = static_cast<float>(image.bitmap.width), h = static_cast<float>(image.bitmap.height);
  // With nothing to show the texture is dropped, and draw then skips the label.
  if (image.bitmap.empty()) {
    texture_.reset();
  } else if (texture_ && texture_->getPixelsWide() == image.bitmap.width &&
             texture_->getPixelsHigh() == image.bitmap.height) {
    // A bitmap of unchanged size goes into the existing texture; a different size needs a new one.
    texture_->updateBitmap(std::move(image.bitmap));
  } else {
    texture_ = Texture2D::createWithBitmap(std::move(image.bitmap));
  }
  setContentSize(Size(w, h));
  // The last two values are texture coordinates, with 0 at the top of the bitmap while y grows
  // upwards. The colours are zero here, so updateColor must follow or the text would be invisible.
  quad_.tl = {0, h, 0, 0, 0, 0, 0, 0, 0};
  quad_.bl = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  quad_.tr = {w, h, 0, 0, 0, 0, 0, 1, 0};
  quad_.br = {w, 0, 0, 0, 0, 0, 0, 1, 1};
  updateColor();
}

void Label::updateColor() {
  const Color3B& c = getDisplayedColor();
  // Multiplies two 0..255 channels so that 255 leaves the other unchanged: 128 and 128 give 16384
  // / 255 = 64. The unsigned parameters hold the product before it is narrowed.
  auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); };
  uint8_t r = mul(c.r, textColor_.r), g = mul(c.g, textColor_.g), b = mul(c.b, textColor_.b);
  uint8_t a = mul(getDisplayedOpacity(), textColor_.a);
  for (QuadVertex* v : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) {
    v->r = r;
    v->g = g;
    v->b = b;
    v->a = a;
  }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer || !texture_) return;
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  renderer->drawQuads(state, &quad_, 1, texture_.get(), blend_);
}

}  // namespace engine
