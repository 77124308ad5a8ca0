/*
 * Lays text out and draws it into a bitmap, with fonts opened through SDL_ttf and fallback faces
 * found through fontconfig. renderText builds a FontChain for the style, decodes the UTF-8, gives
 * each character a font and a cached glyph picture, breaks the lines, measures them and then
 * draws. Opened fonts sit in one shared store and own their glyph pictures. Layout works with raw
 * pointers into that store, so closeAllFonts must not run during a renderText call. Nothing here
 * locks, so calls from several threads must not overlap.
 */
#include "engine/render/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------
// Font files and the system chain
// ---------------------------------------------------------------------------

struct FaceFile {
  // A .ttc collection holds several faces, so the path alone does not name one; the same path with
  // another index counts as a different face.
  std::string path;
  int index = 0;
  bool operator<(const FaceFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
  bool operator==(const FaceFile& o) const { return path == o.path && index == o.index; }
};

// Families tried first, in order; then whatever fontconfig offers for each
// language. The CJK faces lead so that mixed text keeps one look; DejaVu
// covers symbols the CJK faces lack.
const char* const kSystemFamilies[] = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK TC",
                                       "Noto Sans CJK SC", "DejaVu Sans"};
const char* const kSystemLanguages[] = {":lang=ja", ":lang=ko", ":lang=zh-tw", ":lang=en", "sans-serif"};
// Used when fontconfig finds nothing at all (a bare container).
const FaceFile kKnownFiles[] = {{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
                                {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}};

std::vector<FaceFile> findSystemChain() {
  std::vector<FaceFile> chain;
  auto addUnique = [&](FaceFile f) {
    if (f.path.empty() || std::find(chain.begin(), chain.end(), f) != chain.end()) return;
    chain.push_back(std::move(f));
  };
  // fontconfig answers with its nearest font even when the family asked for is not installed. With
  // wantFamily set such a substitute is refused; the language queries pass nullptr and take
  // whatever comes.
  auto match = [&](const char* query, const char* wantFamily) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) return;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    if (found) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      int index = 0;
      FcPatternGetString(found, FC_FILE, 0, &file);
      FcPatternGetString(found, FC_FAMILY, 0, &family);
      FcPatternGetInteger(found, FC_INDEX, 0, &index);
      bool familyOk = !wantFamily || (family && std::string(reinterpret_cast<char*>(family)) == wantFamily);
      // The strings belong to the found pattern, so the path is copied into the chain before the
      // pattern is destroyed.
      if (file && familyOk) addUnique({reinterpret_cast<char*>(file), index});
      FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
  };
  if (FcInit()) {
    for (const char* family : kSystemFamilies) match(family, family);
    for (const char* lang : kSystemLanguages) match(lang, nullptr);
    FcFini();  // the chain is all we need; this also frees fontconfig's caches
  }
  for (const FaceFile& f : kKnownFiles) {
    if (FILE* probe = std::fopen(f.path.c_str(), "rb")) {
      std::fclose(probe);
      addUnique(f);
    }
  }
  if (chain.empty()) log("font: no system font found (install fonts-noto-cjk)");
  return chain;
}

const std::vector<FaceFile>& systemChain() {
  // The search runs once, on first use; fonts installed later are not seen by a running process.
  static const std::vector<FaceFile> chain = findSystemChain();
  return chain;
}

// ---------------------------------------------------------------------------
// Opened fonts and glyph pictures
// ---------------------------------------------------------------------------

struct Glyph {
  int width = 0, height = 0;  // coverage picture
  int left = 0;               // picture's x relative to the pen
  std::vector<uint8_t> alpha;
  int advance = 0;
};

struct Font {
  TTF_Font* ttf = nullptr;
  int ascent = 0;
  int lineSkip = 0;
  // Glyphs are held by pointer, so the addresses kept in laid-out lines survive growth of the
  // table.
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
};

struct FontStore {
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> fonts;
  std::set<std::string> failed;  // logged once
  bool ready = false;
};

FontStore& store() {
  static FontStore s;
  if (!s.ready) {
    if (!TTF_WasInit() && TTF_Init() != 0) log("font: cannot start the font library (%s)", TTF_GetError());
    // Set even when the start failed, so that it is tried and logged only once.
    s.ready = true;
  }
  return s;
}

Font* openFace(const FaceFile& face, int size) {
  FontStore& s = store();
  auto key = std::make_tuple(face.path, face.index, size);
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second.get();
  TTF_Font* ttf = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  if (!ttf) {
    // A failure is not stored among the fonts, so a later call tries the file again; only the log
    // line is held to one per path, whatever the size.
    if (s.failed.insert(face.path).second)
      log("font: cannot open \"%s\" (%s)", face.path.c_str(), TTF_GetError());
    return nullptr;
  }
  TTF_SetFontKerning(ttf, 1);
  auto font = std::make_unique<Font>();
  font->ttf = ttf;
  font->ascent = TTF_FontAscent(ttf);
  font->lineSkip = TTF_FontLineSkip(ttf);
  Font* raw = font.get();
  s.fonts.emplace(key, std::move(font));
  return raw;
}

const Glyph* glyphOf(Font* font, char32_t cp) {
  auto it = font->glyphs.find(cp);
  if (it != font->glyphs.end()) return it->second.get();
  // The glyph is cached even when its metrics or picture cannot be had. Its advance or picture
  // size then stays 0, and the character is not tried again for this font.
  auto glyph = std::make_unique<Glyph>();
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font->ttf, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) glyph->advance = advance;
  const SDL_Color white{255, 255, 255, 255};
  // Plain and ideographic spaces have no ink, so they carry an advance and no picture.
  if (cp != U' ' && cp != U'\u3000') {
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font->ttf, cp, white)) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (argb) {
        glyph->width = argb->w;
        glyph->height = argb->h;
        // Only a negative minx shifts the picture: -2 starts it two pixels left of the pen, while
        // 3 gives 0.
        glyph->left = std::min(0, minx);
        glyph->alpha.resize(static_cast<size_t>(argb->w) * argb->h);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
          // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
          const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              static_cast<size_t>(y) * argb->pitch);
          // In ARGB8888 the top byte is alpha, so 0x80FFFFFF is stored as 0x80.
          for (int x = 0; x < argb->w; ++x) glyph->alpha[static_cast<size_t>(y) * argb->w + x] = row[x] >> 24;
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
      }
    }
  }
  const Glyph* raw = glyph.get();
  font->glyphs.emplace(cp, std::move(glyph));
  return raw;
}

// The fonts for one style: the file's font (if any) then the system chain.
// A fallback face opens only when a character reaches it: each CJK face
// costs megabytes per size, and most texts never leave the first one.
class FontChain {
 public:
  explicit FontChain(const TextStyle& style) : size_(std::max(1, style.size)) {
    if (!style.fontFile.empty()) faces_.push_back({style.fontFile, 0});
    for (const FaceFile& face : systemChain()) faces_.push_back(face);
    fonts_.assign(faces_.size(), nullptr);
    tried_.assign(faces_.size(), false);
    // A font file that cannot be opened gives no chain at all.
    if (!style.fontFile.empty()) {
      // The system faces stay in the chain for fontFor, but none of them may stand in as primary
      // for a file that did not open.
      primary_ = at(0);
      return;
    }
    // Stops at the first face that opens and leaves the later ones untried until fontFor gets to
    // them.
    for (size_t i = 0; i < faces_.size() && !primary_; ++i) primary_ = at(i);
  }

  // The first font that opened; nullptr when there is none.
  Font* primary() const { return primary_; }

  // The first font of the chain that has `cp`, else the primary.
  Font* fontFor(char32_t cp) {
    // Faces are opened along the way, so a character that no face has opens the whole chain once
    // before the primary is returned.
    for (size_t i = 0; i < faces_.size(); ++i) {
      Font* f = at(i);
      if (f && TTF_GlyphIsProvided32(f->ttf, cp)) return f;
    }
    return primary_;
  }

 private:
  Font* at(size_t i) {
    if (!tried_[i]) {
      // Marked before the result is known, so a face that fails is not tried again by this chain.
      tried_[i] = true;
      fonts_[i] = openFace(faces_[i], size_);
    }
    return fonts_[i];
  }

  int size_;
  std::vector<FaceFile> faces_;
  std::vector<Font*> fonts_;
  std::vector<bool> tried_;
  Font* primary_ = nullptr;
};

// ---------------------------------------------------------------------------
// Line breaking
// ---------------------------------------------------------------------------

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Scripts written without spaces, where a line may break between any two
// characters. Korean separates words with spaces and breaks there, like Latin.
bool isCjk(char32_t c) {
  // This range lies inside the first one below, so it has to be ruled out first. Hangul syllables,
  // from U+AC00, are outside all the ranges and need no test.
  if (c >= 0x3130 && c <= 0x318F) return false;  // Hangul compatibility jamo
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that never start a line / never end one (Japanese line rules).
bool noBreakBefore(char32_t c) {
  static const std::u32string kSet =
      U"、。，．・：；？！ー」』）】〉》〕］｝!?,.:;)]}ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…";
  return kSet.find(c) != std::u32string::npos;
}
bool noBreakAfter(char32_t c) {
  static const std::u32string kSet = U"「『（【〈《〔［｛([{";
  return kSet.find(c) != std::u32string::npos;
}

struct Placed {
  char32_t cp;
  Font* font;
  const Glyph* glyph;
  float advance;  // including kerning with the previous character and extra kerning
};

// Advances of 10, 10 and a final space of 5 measure 20, so a space at the end neither forces a
// wrap nor shifts centred or right-aligned text.
float lineWidth(const std::vector<Placed>& line) {
  float w = 0;
  size_t end = line.size();
  while (end > 0 && isSpace(line[end - 1].cp)) --end;  // trailing spaces take no room
  for (size_t i = 0; i < end; ++i) w += line[i].advance;
  return w;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A stray
    // continuation byte gives 0, and a sequence cut off by the end of the text is refused with it.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Smallest code point allowed for each length, which refuses overlong forms. C0 80 decodes to
    // 0, below 0x80, and since only one byte is skipped after an error, its second byte yields
    // another U+FFFD.
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool canOpenFont(const std::string& fontFile) {
  // For the system font it is enough that the search found a face; none is opened here.
  if (fontFile.empty()) return !systemChain().empty();
  return openFace({fontFile, 0}, 12) != nullptr;
}

std::vector<std::string> systemFontFiles() {
  std::vector<std::string> files;
  for (const FaceFile& f : systemChain())
    files.push_back(f.path + (f.index ? "#" + std::to_string(f.index) : ""));
  return files;
}

std::u32string missingGlyphs(const std::string& fontFile, const std::string& utf8) {
  std::u32string text = decodeUtf8(utf8);
  Font* font = openFace({fontFile, 0}, 12);
  if (!font) return text;
  std::u32string missing;
  for (char32_t cp : text) {
    // Characters are reported in text order, as often as they occur.
    if (cp != U'\n' && !TTF_GlyphIsProvided32(font->ttf, cp)) missing.push_back(cp);
  }
  return missing;
}

void closeAllFonts() { store().fonts.clear(); }

TextImage renderText(const std::string& utf8, const TextStyle& style) {
  TextImage image;
  FontChain chain(style);
  Font* primary = chain.primary();
  if (!primary) return image;

  // A fixed box width takes precedence over maxLineWidth; with neither above 0, only newlines end
  // a line.
  float wrap = style.width > 0 ? style.width : style.maxLineWidth;
  std::u32string text = decodeUtf8(utf8);

  // Lay the characters out into lines.
  std::vector<std::vector<Placed>> lines(1);
  // It always marks the latest chance to break, so the part carried over to a new line holds no
  // further one and -1 is right after each wrap.
  long lastBreak = -1;  // index in the current line after which a break may go
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      lines.emplace_back();
      lastBreak = -1;
      continue;
    }
    std::vector<Placed>& line = lines.back();
    Font* font = chain.fontFor(cp);
    const Glyph* glyph = glyphOf(font, cp);
    float advance = static_cast<float>(glyph->advance) + style.additionalKerning;
    // A kerning pair has meaning only within one font, so a change of font gets none.
    if (!line.empty() && line.back().font == font)
      advance += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font->ttf, line.back().cp, cp));

    // A line must hold something before it can wrap, so a character wider than the limit still
    // gets placed. Spaces never wrap; they may hang over the edge, where lineWidth ignores them.
    // The 0.01 absorbs rounding in the float sums.
    if (wrap > 0 && !line.empty() && !isSpace(cp) && lineWidth(line) + advance > wrap + 0.01f) {
      std::vector<Placed> rest;
      bool canSplitHere = !noBreakBefore(cp) && !noBreakAfter(line.back().cp) &&
                          (isSpace(line.back().cp) || isCjk(cp) || isCjk(line.back().cp));
      // With a limit of 50 and characters 10 wide, "ab cdef" overflows at e. There is no break
      // between d and e, but lastBreak is 2, the space, so "cd" moves down and the lines become
      // "ab " and "cdef". A word without any earlier break is cut right before the character that
      // overflows.
      if (!canSplitHere && lastBreak >= 0 && lastBreak + 1 < static_cast<long>(line.size())) {
        rest.assign(line.begin() + lastBreak + 1, line.end());
        line.resize(lastBreak + 1);
      }
      while (!rest.empty() && isSpace(rest.front().cp)) rest.erase(rest.begin());
      // The first character carried over may have been kerned against one that stays behind, so
      // its advance is worked out afresh.
      if (!rest.empty())
        rest.front().advance = static_cast<float>(rest.front().glyph->advance) + style.additionalKerning;
      lines.emplace_back(std::move(rest));
      lastBreak = -1;
      advance = static_cast<float>(glyph->advance) + style.additionalKerning;
    }
    // Fetched again because adding a line may move the vector's storage and leave the earlier
    // reference dangling.
    std::vector<Placed>& current = lines.back();
    if (!current.empty()) {
      char32_t prev = current.back().cp;
      // The break goes between prev and the character about to be added, so prev's index is
      // recorded before the push.
      if (isSpace(prev) || ((isCjk(cp) || isCjk(prev)) && !noBreakBefore(cp) && !noBreakAfter(prev)))
        lastBreak = static_cast<long>(current.size()) - 1;
    }
    current.push_back({cp, font, glyph, advance});
  }

  // Measure.
  float widest = 0;
  for (const auto& line : lines) {
    image.lineWidths.push_back(lineWidth(line));
    widest = std::max(widest, image.lineWidths.back());
  }
  image.lineCount = static_cast<int>(lines.size());
  int lineHeight = primary->lineSkip;
  // Spacing goes between lines only: three lines with a skip of 20 and a spacing of 2 are 20 * 3 +
  // 2 * 2 = 64 high.
  float textHeight =
      static_cast<float>(lineHeight) * image.lineCount + style.lineSpacing * (image.lineCount - 1);
  int width = static_cast<int>(std::ceil(style.width > 0 ? style.width : widest));
  int height = static_cast<int>(std::ceil(style.height > 0 ? style.height : textHeight));
  image.bitmap = Bitmap(std::max(width, 0), std::max(height, 1));
  // Without width there is nothing to draw, but the line count and widths are already filled in
  // for the caller.
  if (width <= 0) {
    image.bitmap.width = 0;
    image.bitmap.pixels.clear();
    return image;
  }

  float top = 0;
  if (style.height > 0) {
    // A box lower than its text makes top negative: height 40 with text 64 gives -12 centred and
    // -24 at the bottom. The rows outside are dropped while drawing.
    if (style.vAlign == TextVAlignment::CENTER) top = (style.height - textHeight) / 2;
    if (style.vAlign == TextVAlignment::BOTTOM) top = style.height - textHeight;
  }

  // Draw: white, coverage in alpha; overlapping glyphs keep the larger coverage.
  Bitmap& bm = image.bitmap;
  for (auto& px : bm.pixels) px = 0;
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x) {
      uint8_t* p = bm.at(x, y);
      p[0] = p[1] = p[2] = 255;
    }
  for (size_t li = 0; li < lines.size(); ++li) {
    float x = 0;
    float lw = image.lineWidths[li];
    if (style.hAlign == TextHAlignment::CENTER) x = (width - lw) / 2;
    if (style.hAlign == TextHAlignment::RIGHT) x = width - lw;
    float baseline = top + li * (lineHeight + style.lineSpacing) + primary->ascent;
    for (const Placed& g : lines[li]) {
      int gx = static_cast<int>(std::lround(x)) + g.glyph->left;
      // Each picture is raised by its own font's ascent, which puts all fonts on one baseline.
      // With the baseline at 22, a fallback face of ascent 18 starts at row 4.
      int gy = static_cast<int>(std::lround(baseline)) - g.font->ascent;
      for (int yy = 0; yy < g.glyph->height; ++yy) {
        int ty = gy + yy;
        if (ty < 0 || ty >= bm.height) continue;
        for (int xx = 0; xx < g.glyph->width; ++xx) {
          int tx = gx + xx;
          if (tx < 0 || tx >= bm.width) continue;
          uint8_t a = g.glyph->alpha[static_cast<size_t>(yy) * g.glyph->width + xx];
          uint8_t* p = bm.at(tx, ty);
          if (a > p[3]) p[3] = a;
        }
      }
      x += g.advance;
    }
  }
  return image;
}

}  // namespace engine
