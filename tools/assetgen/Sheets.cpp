/*
 * Packs rendered pictures into one sheet and writes it as a PNG with an XML list of frame
 * positions, plus a labelled overview picture for people. The steps share PackedFrame records:
 * trimFrame sets the kept rectangle, packFrames reads its size and sets x and y, and writeSheet
 * uses all of these to copy pixels and write the list. They therefore have to run in that order,
 * with the same width, and with the height packFrames returned. writeContactSheet needs just the
 * image, name and source size, so it does not depend on trimming or packing.
 */
#include "Sheets.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <tuple>

namespace assetgen {

// Works on one input character at a time, so the "&" of an entity it has just written is not
// escaped again. Other bytes pass through unchanged, which keeps UTF-8 names whole.
std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void trimFrame(PackedFrame& f) {
  const int w = f.sourceW, h = f.sourceH;
  // cairo may still hold pending drawing; flushing completes it before the pixels are read
  // directly.
  cairo_surface_flush(f.image);
  const unsigned char* data = cairo_image_surface_get_data(f.image);
  const int stride = cairo_image_surface_get_stride(f.image);
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; data && y < h; ++y) {
    // Rows are stride bytes apart, which can be more than w * 4. Each pixel is read as a native
    // 32-bit value with alpha in the top byte, so the image must be ARGB32 and at least sourceW by
    // sourceH.
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  // Borders left/right (or top/bottom) of the kept part, equal in parity.
  auto borders = [](int size, int lo, int hi, int& first, int& last) {
    if (hi < 0) {  // nothing drawn: a pixel or two in the middle
      // Size 7 gets borders of 3 and keeps 1 pixel, size 8 gets 3 and keeps 2, so an empty picture
      // still has a real, centred frame.
      first = last = (size - (size % 2 ? 1 : 2)) / 2;
      return;
    }
    // One pixel beyond the drawn area is kept where the picture has room, and max stops at its
    // edge.
    first = std::max(0, lo - 1);
    last = std::max(0, size - hi - 2);
    // The distance between the two centres is (first - last) / 2, so the difference must be even
    // for whole offsets. Size 100 with pixels 20 to 70 gives borders 19 and 28; the odd difference
    // lowers first to 18 and keeps 54 pixels. If first is 0, last is odd and can safely lose one.
    if ((first - last) % 2) {
      if (first > 0)
        --first;
      else
        --last;
    }
  };
  int left, right, top, bottom;
  borders(w, minX, maxX, left, right);
  borders(h, minY, maxY, top, bottom);
  f.trimX = left;
  f.trimY = top;
  f.w = w - left - right;
  f.h = h - top - bottom;
}

namespace {

struct Box {
  int x, y, w, h;
};

bool contains(const Box& a, const Box& b) {
  return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Maximal-rectangles packing: the free space is kept as every largest empty
// rectangle (overlapping each other); each step places a frame where it
// scores best, then cuts it out of every free rectangle. `anyFrame` lets each
// step choose the frame as well; otherwise they go in `order`. Returns the
// used height, or -1.
int packMaxRects(const std::vector<PackedFrame*>& order, int width, int padding, int heuristic,
                 bool anyFrame) {
  // Each frame is packed with padding added to its right and bottom, then shifted by padding, so
  // gaps appear between frames and along the borders. With width 100 and padding 2, a 96 wide
  // frame needs 98, just fits, and lands at x = 2.
  const int binW = width - padding;
  const int binH = 1 << 16;
  std::vector<Box> freeBoxes{{0, 0, binW, binH}};
  std::vector<PackedFrame*> left = order;
  int used = 0;
  while (!left.empty()) {
    long long best1 = LLONG_MAX, best2 = LLONG_MAX;
    size_t bestFrame = 0;
    Box spot{0, 0, 0, 0};
    for (size_t i = 0; i < (anyFrame ? left.size() : 1); ++i) {
      const int w = left[i]->w + padding, h = left[i]->h + padding;
      for (const Box& b : freeBoxes) {
        if (w > b.w || h > b.h) continue;
        long long s1, s2;
        switch (heuristic) {
          case 0:  // lowest top edge, then leftmost
            s1 = b.y + h;
            s2 = b.x;
            break;
          case 1:  // best short side fit
            s1 = std::min(b.w - w, b.h - h);
            s2 = std::max(b.w - w, b.h - h);
            break;
          default:  // best area fit
            s1 = (long long)b.w * b.h - (long long)w * h;
            s2 = std::min(b.w - w, b.h - h);
            break;
        }
        // Never let a free rectangle of the unbounded bottom win on fit alone.
        if (heuristic != 0 && b.y + b.h == binH) s1 += (long long)(b.y + h) << 20;
        if (s1 < best1 || (s1 == best1 && s2 < best2)) {
          best1 = s1;
          best2 = s2;
          bestFrame = i;
          spot = {b.x, b.y, w, h};
        }
      }
    }
    // No free rectangle could hold a candidate, so the attempt fails; frames placed so far keep
    // the x and y already written.
    if (best1 == LLONG_MAX) return -1;
    PackedFrame* f = left[bestFrame];
    f->x = padding + spot.x;
    f->y = padding + spot.y;
    used = std::max(used, spot.y + spot.h);
    left.erase(left.begin() + long(bestFrame));

    std::vector<Box> next;
    for (const Box& b : freeBoxes) {
      bool apart =
          spot.x >= b.x + b.w || spot.x + spot.w <= b.x || spot.y >= b.y + b.h || spot.y + spot.h <= b.y;
      if (apart) {
        next.push_back(b);
        continue;
      }
      // An overlapped rectangle leaves up to four strips, each running the full length of its
      // side, so they may overlap one another. Placing 30x20 in the corner of 100x100 leaves
      // 70x100 on the right and 100x80 below.
      if (spot.x > b.x) next.push_back({b.x, b.y, spot.x - b.x, b.h});
      if (spot.x + spot.w < b.x + b.w)
        next.push_back({spot.x + spot.w, b.y, b.x + b.w - spot.x - spot.w, b.h});
      if (spot.y > b.y) next.push_back({b.x, b.y, b.w, spot.y - b.y});
      if (spot.y + spot.h < b.y + b.h)
        next.push_back({b.x, spot.y + spot.h, b.w, b.y + b.h - spot.y - spot.h});
    }
    freeBoxes.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (size_t j = 0; j < next.size() && !inside; ++j)
        inside = i != j && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i);
      if (!inside) freeBoxes.push_back(next[i]);
    }
  }
  return padding + used;
}

}  // namespace

// Tries three scores with free choice of frame, then three size orders with each score, twelve
// attempts in all, and keeps the lowest sheet. Returns -1 if a frame is too wide or no attempt
// succeeds. The positions go into the caller's frames through pointers, so the vector must not be
// resized meanwhile.
int packFrames(std::vector<PackedFrame>& frames, int width, int padding) {
  std::vector<PackedFrame*> order;
  for (auto& f : frames) {
    if (f.w + 2 * padding > width) return -1;
    order.push_back(&f);
  }
  // Names first so that equal scores always fall the same way.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->name < b->name; });
  int bestHeight = -1;
  std::vector<std::pair<int, int>> bestSpots;
  auto attempt = [&](const std::vector<PackedFrame*>& sequence, int heuristic, bool anyFrame) {
    int height = packMaxRects(sequence, width, padding, heuristic, anyFrame);
    // Only a strictly lower sheet replaces the best one, so ties go to the earlier attempt.
    if (height < 0 || (bestHeight >= 0 && height >= bestHeight)) return;
    bestHeight = height;
    bestSpots.clear();
    // Saved in the sequence of order, not of the attempt, so that index i means the same frame
    // when the spots are written back.
    for (auto* f : order) bestSpots.emplace_back(f->x, f->y);
  };
  for (int heuristic = 0; heuristic < 3; ++heuristic) attempt(order, heuristic, true);
  using Key = long long (*)(const PackedFrame*);
  // The explicit Key conversion gives the three lambdas one common type, which the initializer
  // list needs.
  for (Key key : {Key([](const PackedFrame* f) { return (long long)f->h; }),
                  Key([](const PackedFrame* f) { return (long long)f->w * f->h; }),
                  Key([](const PackedFrame* f) { return (long long)std::max(f->w, f->h); })}) {
    std::vector<PackedFrame*> sequence = order;
    std::stable_sort(sequence.begin(), sequence.end(), [&](auto* a, auto* b) { return key(a) > key(b); });
    for (int heuristic = 0; heuristic < 3; ++heuristic) attempt(sequence, heuristic, false);
  }
  if (bestHeight < 0) return -1;
  // Later attempts have overwritten x and y, so the best positions are put back here.
  for (size_t i = 0; i < order.size(); ++i) std::tie(order[i]->x, order[i]->y) = bestSpots[i];
  // Rounds up to a multiple of 4: 509 becomes 512, and 512 stays.
  return (bestHeight + 3) / 4 * 4;
}

bool writeSheet(const std::string& dir, const std::string& base, std::vector<PackedFrame>& frames, int width,
                int height, std::string* error, const std::string& listExt) {
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  for (const auto& f : frames) {
    // Shifts the whole picture so that its pixel (trimX, trimY) lands on (x, y); the rectangle
    // then limits copying to the kept part. With x = 40 and trimX = 18 the picture's origin goes
    // to 22.
    cairo_set_source_surface(cr, f.image, f.x - f.trimX, f.y - f.trimY);
    cairo_rectangle(cr, f.x, f.y, f.w, f.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::string png = dir + "/" + base + ".png";
  cairo_status_t st = cairo_surface_write_to_png(sheet, png.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + png + ": " + cairo_status_to_string(st);
    return false;
  }
  std::vector<const PackedFrame*> sorted;
  for (const auto& f : frames) sorted.push_back(&f);
  // Sorting by name makes the list independent of the order in which the frames were passed.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  std::string plist = dir + "/" + base + listExt;
  std::ofstream out(plist, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
  out << "  <key>texture</key>\n  <string>" << xmlEscape(base + ".png") << "</string>\n";
  out << "  <key>frames</key>\n  <dict>\n";
  for (const auto* f : sorted) {
    out << "    <key>" << xmlEscape(f->name) << "</key>\n    <dict>";
    auto kv = [&](const char* k, int v) { out << "<key>" << k << "</key><integer>" << v << "</integer>"; };
    kv("x", f->x);
    kv("y", f->y);
    kv("w", f->w);
    kv("h", f->h);
    // Centre of the kept part from the picture's centre, y up.
    kv("offsetX", (2 * f->trimX + f->w - f->sourceW) / 2);
    kv("offsetY", (f->sourceH - 2 * f->trimY - f->h) / 2);
    kv("sourceW", f->sourceW);
    kv("sourceH", f->sourceH);
    out << "</dict>\n";
  }
  out << "  </dict>\n</dict>\n</plist>\n";
  // A file that could not be opened is reported here as well, since writes to a failed stream do
  // nothing. The PNG has already been written by then.
  if (!out) {
    if (error) *error = "cannot write " + plist;
    return false;
  }
  return true;
}

bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<PackedFrame>& frames) {
  const int cellW = 170, cellH = 190, cols = 12, top = 50;
  // Rounds up, so 25 frames need 3 rows of 12.
  int rows = int((frames.size() + cols - 1) / cols);
  int width = cols * cellW, height = top + rows * cellH + 10;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 26);
  cairo_set_source_rgb(cr, 0.37, 0.29, 0.25);
  cairo_move_to(cr, 12, 36);
  cairo_show_text(cr, title.c_str());
  std::vector<const PackedFrame*> sorted;
  for (const auto& f : frames) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (size_t i = 0; i < sorted.size(); ++i) {
    const auto* f = sorted[i];
    double x = double(i % cols) * cellW, y = top + double(i / cols) * cellH;
    // checkerboard shows transparency
    for (int cy = 0; cy < 150; cy += 10)
      for (int cx = 0; cx < cellW - 10; cx += 10) {
        bool dark = ((cx + cy) / 10) % 2;
        cairo_set_source_rgb(cr, dark ? 0.55 : 0.62, dark ? 0.6 : 0.67, dark ? 0.62 : 0.7);
        cairo_rectangle(cr, x + 5 + cx, y + 5 + cy, 10, 10);
        cairo_fill(cr);
      }
    // Shrinks to fit the 160 by 150 preview area and never enlarges: a 320x100 picture gets 0.5, a
    // small icon stays at 1.
    double scale = std::min({1.0, (cellW - 10.0) / f->sourceW, 150.0 / f->sourceH});
    cairo_save(cr);
    cairo_translate(cr, x + 5 + (cellW - 10 - f->sourceW * scale) / 2,
                    y + 5 + (150 - f->sourceH * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, f->image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.1);
    std::string label = f->name;
    std::string size = std::to_string(f->sourceW) + "x" + std::to_string(f->sourceH);
    cairo_move_to(cr, x + 6, y + 168);
    cairo_show_text(cr, label.substr(0, 27).c_str());
    // Names over 27 bytes continue on the second line with the size after them; whatever follows
    // byte 54 is not shown.
    if (label.size() > 27) {
      cairo_move_to(cr, x + 6, y + 180);
      cairo_show_text(cr, (label.substr(27, 27) + "  " + size).c_str());
    } else {
      cairo_move_to(cr, x + 6, y + 180);
      cairo_show_text(cr, size.c_str());
    }
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace assetgen
