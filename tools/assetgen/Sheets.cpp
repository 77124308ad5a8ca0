#include "Sheets.h"

#include <algorithm>
#include <fstream>

namespace assetgen {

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

int packFrames(std::vector<PackedFrame>& frames, int width, int padding) {
  std::vector<PackedFrame*> order;
  for (auto& f : frames) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
  int x = padding, y = padding, shelf = 0;
  for (auto* f : order) {
    if (f->w + 2 * padding > width) return -1;
    if (x + f->w + padding > width) {
      y += shelf + padding;
      x = padding;
      shelf = 0;
    }
    f->x = x;
    f->y = y;
    x += f->w + padding;
    shelf = std::max(shelf, f->h);
  }
  int height = y + shelf + padding;
  return (height + 3) / 4 * 4;
}

bool writeSheet(const std::string& dir, const std::string& base, std::vector<PackedFrame>& frames, int width,
                int height, std::string* error, const std::string& listExt) {
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  for (const auto& f : frames) {
    cairo_set_source_surface(cr, f.image, f.x, f.y);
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
    kv("offsetX", 0);
    kv("offsetY", 0);
    kv("sourceW", f->w);
    kv("sourceH", f->h);
    out << "</dict>\n";
  }
  out << "  </dict>\n</dict>\n</plist>\n";
  if (!out) {
    if (error) *error = "cannot write " + plist;
    return false;
  }
  return true;
}

bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<PackedFrame>& frames) {
  const int cellW = 170, cellH = 190, cols = 12, top = 50;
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
    double scale = std::min({1.0, (cellW - 10.0) / f->w, 150.0 / f->h});
    cairo_save(cr);
    cairo_translate(cr, x + 5 + (cellW - 10 - f->w * scale) / 2, y + 5 + (150 - f->h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, f->image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.1);
    std::string label = f->name;
    std::string size = std::to_string(f->w) + "x" + std::to_string(f->h);
    cairo_move_to(cr, x + 6, y + 168);
    cairo_show_text(cr, label.substr(0, 27).c_str());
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
