// Text layout and glyph drawing: fallback fonts, wrapping, alignment, kerning.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Inked (non-transparent) pixels in the picture.
int ink(const Bitmap& b) {
  int n = 0;
  // Index 3 is the first pixel's alpha byte and 4 leads to the next pixel's. Alpha up to 64 does
  // not count, which leaves out the faint fringe that smoothing puts around glyphs.
  for (size_t i = 3; i < b.pixels.size(); i += 4) n += b.pixels[i] > 64;
  return n;
}

// Leftmost / rightmost inked column.
std::pair<int, int> inkColumns(const Bitmap& b) {
  // These starting values lie outside the picture on opposite sides, so the first inked pixel
  // replaces both. A picture without ink returns them as they are, with the left greater than the
  // right.
  int lo = b.width, hi = -1;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.at(x, y)[3] > 64) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST(TextLayoutTest, SystemFontDrawsEveryLanguageTheGameShows) {
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {
      {"English", "Stage Clear!"},   {"Japanese", "ステージクリア　ひらがな漢字"},
      {"Korean", "스테이지 클리어"}, {"traditional Chinese", "關卡完成體驗"},
      {"symbols", "? ∞ x 99+"},
  };
  // The machine needs at least one system font; without this check each language would fail with a
  // less telling message.
  ASSERT_FALSE(systemFontFiles().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TextStyle style;
    style.size = 30;
    TextImage image = renderText(c.text, style);
    ASSERT_FALSE(image.bitmap.empty());
    EXPECT_EQ(image.lineCount, 1);
    // Every character left a mark: a missing glyph box would still ink, so
    // demand a healthy amount of ink per character as well.
    EXPECT_GT(ink(image.bitmap), 20 * static_cast<int>(decodeUtf8(c.text).size()) / 2);
  }
}

// Covers three kinds of break: at spaces, between characters in text without spaces, and inside a
// word too long for a line.
TEST(TextLayoutTest, WrappingAtAWidthBreaksIntoSeveralLines) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"words", "You have run out of lives. Wait for them to refill or use an item to continue."},
      {"Japanese without spaces",
       "ライフがなくなりました。回復するまで待つか、アイテムを使って続けてください。"},
      {"one long word", "Supercalifragilisticexpialidociousandthensomemoreletterstofillthelinetwice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextStyle style;
    style.size = 30;
    style.maxLineWidth = 450;
    TextImage image = renderText(c.text, style);
    EXPECT_GT(image.lineCount, 1);
    EXPECT_LE(image.bitmap.width, 450);
    // Line widths are fractions while the bitmap is whole pixels wide, so they get half a pixel of
    // slack.
    for (float w : image.lineWidths) EXPECT_LE(w, 450.5f);
    TextStyle unwrapped = style;
    // Zero turns wrapping off. One line then shows that the breaks above came from the width and
    // not from the text.
    unwrapped.maxLineWidth = 0;
    EXPECT_EQ(renderText(c.text, unwrapped).lineCount, 1);
  }
}

TEST(TextLayoutTest, WordsStayWholeWhenWrapped) {
  TextStyle style;
  style.size = 20;
  TextImage word = renderText("alpha", style);
  // One and a half words: a single word fits, while two and a space need more than twice the
  // width. Three words must therefore give three lines.
  style.maxLineWidth = word.bitmap.width * 1.5f;
  TextImage image = renderText("alpha alpha alpha", style);
  ASSERT_EQ(image.lineCount, 3);
  // Matching the width of the lone word also shows that the space at a break is not counted into
  // the line.
  for (float w : image.lineWidths) EXPECT_NEAR(w, word.lineWidths[0], 1.0f);
}

TEST(TextLayoutTest, KoreanBreaksBetweenWordsOnly) {
  TextStyle style;
  style.size = 30;
  TextImage word = renderText("회복되었습니다", style);
  // The limit leaves room for the first word and a good part of the second, but not for both.
  // Breaking between syllables, as Japanese text may, would fill the first line with part of the
  // second word and leave a shorter second line.
  style.maxLineWidth = word.lineWidths[0] * 1.3f;
  TextImage image = renderText("생명이 회복되었습니다", style);
  ASSERT_EQ(image.lineCount, 2);
  EXPECT_NEAR(image.lineWidths[1], word.lineWidths[0], 1.0f);  // the second word whole on its own line
}

TEST(TextLayoutTest, NewlinesAddLinesAndHeight) {
  TextStyle style;
  style.size = 24;
  TextImage one = renderText("line", style);
  // Three newlines make four lines, the empty one included, and it must take up full height for
  // the total to be four times one line.
  TextImage three = renderText("line\nline\n\nline", style);
  EXPECT_EQ(three.lineCount, 4);
  EXPECT_EQ(three.bitmap.height, one.bitmap.height * 4);
}

TEST(TextLayoutTest, AdditionalKerningNarrowsTheText) {
  TextStyle style;
  style.size = 30;
  TextImage plain = renderText("12,345", style);
  style.additionalKerning = -2;
  TextImage tight = renderText("12,345", style);
  // Six characters at -2 each make 12, so the spacing applies after the last character as well;
  // the five gaps alone would make 10.
  EXPECT_NEAR(plain.lineWidths[0] - tight.lineWidths[0], 12, 0.5);
}

TEST(TextLayoutTest, HorizontalAlignmentInAFixedBox) {
  // Where the middle of the ink lands in a 300-wide box, for a ~22-wide text.
  struct Case {
    TextHAlignment align;
    int inkMiddleMin, inkMiddleMax;
  };
  const Case cases[] = {
      {TextHAlignment::LEFT, 0, 20}, {TextHAlignment::CENTER, 145, 155}, {TextHAlignment::RIGHT, 280, 300}};
  for (const Case& c : cases) {
    TextStyle style;
    style.size = 20;
    // A fixed width and height set the bitmap's size whatever the text needs. Middles of roughly
    // 11, 150 and 289 are expected, as about 22 of ink touches the left edge, the centre or the
    // right edge.
    style.width = 300;
    style.height = 60;
    style.hAlign = c.align;
    TextImage image = renderText("ab", style);
    EXPECT_EQ(image.bitmap.width, 300);
    EXPECT_EQ(image.bitmap.height, 60);
    auto [lo, hi] = inkColumns(image.bitmap);
    EXPECT_GE((lo + hi) / 2, c.inkMiddleMin);
    EXPECT_LE((lo + hi) / 2, c.inkMiddleMax);
  }
}

TEST(TextLayoutTest, VerticalAlignmentInAFixedBox) {
  // Scans from the top row down and returns -1 for a picture without ink.
  auto firstInkRow = [](const Bitmap& b) {
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (b.at(x, y)[3] > 64) return y;
    return -1;
  };
  TextStyle style;
  style.size = 20;
  style.width = 100;
  style.height = 200;
  style.vAlign = TextVAlignment::TOP;
  int top = firstInkRow(renderText("H", style).bitmap);
  style.vAlign = TextVAlignment::CENTER;
  int centre = firstInkRow(renderText("H", style).bitmap);
  style.vAlign = TextVAlignment::BOTTOM;
  int bottom = firstInkRow(renderText("H", style).bitmap);
  EXPECT_LT(top, 20);
  // The box is 200 high and a line about 30, which leaves some 170 to spare: half of it lies above
  // centred text and all of it above text at the bottom. The tolerance covers fonts whose line
  // height differs a little.
  EXPECT_NEAR(centre, top + 85, 6);
  EXPECT_NEAR(bottom, top + 170, 6);
}

TEST(TextLayoutTest, InstalledNumberFontHasEveryGlyphTheGameShows) {
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  // This must stop the test before the next line, as building a std::string from a null pointer is
  // undefined.
  ASSERT_NE(build, nullptr);
  std::string font = std::string(build) + "/Resources/fonts/logotypejp_mp_b_1.1.ttf";
  ASSERT_TRUE(canOpenFont(font)) << font;
  EXPECT_EQ(missingGlyphs(font, "0123456789,.:/+-x? \u221eMAXMax99+- SHUFFLE -Loadingx SKIP xNEW"), U"");
  // The result lists the characters the font lacks, so here it is the one asked for.
  EXPECT_EQ(missingGlyphs(font, "\u3042"), U"\u3042");  // kana come from the system chain
}

TEST(TextLayoutTest, MalformedUtf8AndMissingFontsAreSafe) {
  // A byte that cannot start a character becomes one U+FFFD and decoding goes on with the next
  // byte. The literal is split because \xff followed by b would be read as one longer hex escape.
  EXPECT_EQ(decodeUtf8("a\xff"
                       "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  // The first two bytes of a three-byte character give one replacement each, not one for both.
  EXPECT_EQ(decodeUtf8("\xe2\x88"), (std::u32string{0xFFFD, 0xFFFD}));  // truncated sequence
  EXPECT_EQ(decodeUtf8("\xe2\x88\x9e"), std::u32string{U'\u221E'});
  TextStyle style;
  style.fontFile = "/nonexistent/font.ttf";
  EXPECT_FALSE(canOpenFont(style.fontFile));
  // A font that cannot be opened gives an empty picture instead of falling back to another font.
  EXPECT_TRUE(renderText("12", style).bitmap.empty());
  style.fontFile.clear();
  TextImage empty = renderText("", style);
  EXPECT_EQ(empty.bitmap.width, 0);
  // Empty text has no width but still counts as one line.
  EXPECT_EQ(empty.lineCount, 1);
}

}  // namespace
}  // namespace engine
