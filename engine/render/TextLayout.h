#pragma once
// Turns UTF-8 text into a picture: font fallback, kerning, word wrapping,
// alignment. The picture is white with the glyph coverage in alpha, so a
// label tints it with its colour.
//
// Fonts: a TTF/OTF file at a pixel size (one point is one pixel), or the
// system font (empty file name): a fallback chain found through fontconfig
// that covers Latin, Japanese, Korean and traditional Chinese. Each character
// is drawn with the first font of the chain that has it; a file font falls
// back to the system chain for characters it lacks.

#include <string>
#include <vector>

#include "engine/platform/Bitmap.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
  std::string fontFile;    // full path; empty = system font
  int size = 12;           // pixels
  float maxLineWidth = 0;  // > 0: wrap lines longer than this
  float width = 0;         // > 0: fixed box width (also wraps)
  float height = 0;        // > 0: fixed box height
  TextHAlignment hAlign = TextHAlignment::LEFT;
  TextVAlignment vAlign = TextVAlignment::TOP;
  float additionalKerning = 0;  // added after every character
  float lineSpacing = 0;        // added between lines
};

struct TextImage {
  Bitmap bitmap;      // never empty for a usable font (an empty text gives 0 x line height... see below)
  int lineCount = 0;  // lines after wrapping
  std::vector<float> lineWidths;
};

// False when the file cannot be opened as a font (logged once per file).
bool canOpenFont(const std::string& fontFile);

// Characters of the text that the font file itself lacks (the system chain
// would draw them instead). Everything when the file cannot be opened.
std::u32string missingGlyphs(const std::string& fontFile, const std::string& utf8);

// The system chain's font files, in fallback order (for diagnostics and tests).
std::vector<std::string> systemFontFiles();

// Lays out and draws the text. An empty text gives a 0-width picture one line
// high; an unusable font gives an empty picture.
TextImage renderText(const std::string& utf8, const TextStyle& style);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

// Releases every opened font (process exit, tests).
void closeAllFonts();

}  // namespace engine
