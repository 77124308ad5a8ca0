// skeleton_preview: poses every generated skeleton with the engine's own
// skeleton runtime and draws the poses into one contact sheet, so that the
// rigs and their animations can be looked at without running the game.
//
//   skeleton_preview <manifest> <resources-dir> <out.png>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "Manifest.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

using namespace engine::spine;

namespace {

// A file that cannot be opened gives an empty string and no message here, so the caller learns of
// it from parsing.
std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Draws the skeleton's quads with their feet at (ox, oy) on a y-down canvas.
void drawPose(cairo_t* cr, const Skeleton& sk, cairo_surface_t* texture, double ox, double oy, double scale) {
  for (const auto& q : sk.quads()) {
    // Skips quads without a picture, and empty regions, whose size would be a zero divisor below.
    if (!q.region || q.region->w <= 0 || q.region->h <= 0) continue;
    double w = q.region->w, h = q.region->h;
    // corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left
    cairo_matrix_t m;
    // Maps region pixels to the canvas from three corners: top-left is the origin, the edge to
    // top-right divided by w is one pixel step across, and the edge to bottom-left divided by h is
    // one step down. The y terms are negated because the canvas has y down. An unrotated 60 x 40
    // quad at scale 1 gives steps of (1, 0) and (0, 1).
    cairo_matrix_init(&m, (q.x[2] - q.x[3]) / w * scale, -(q.y[2] - q.y[3]) / w * scale,
                      (q.x[0] - q.x[3]) / h * scale, -(q.y[0] - q.y[3]) / h * scale, ox + q.x[3] * scale,
                      oy - q.y[3] * scale);
    cairo_save(cr);
    cairo_transform(cr, &m);
    cairo_rectangle(cr, 0, 0, w, h);
    // The atlas holds other parts too; the clip keeps neighbouring regions out while the source is
    // shifted to bring this region's corner to 0, 0.
    cairo_clip(cr);
    cairo_set_source_surface(cr, texture, -q.region->x, -q.region->y);
    // Only the tint's alpha is applied; its red, green and blue have no effect in the preview.
    cairo_paint_with_alpha(cr, q.color.a / 255.0);
    cairo_restore(cr);
  }
}

}  // namespace

// Returns 2 for wrong arguments and 1 if a skeleton failed to load or the sheet could not be
// written. A broken skeleton is reported and skipped, so the others still appear.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: skeleton_preview <manifest> <resources-dir> <out.png>\n");
    return 2;
  }
  auto manifest = assetgen::loadManifest(argv[1]);
  std::string res = argv[2];
  struct Row {
    std::string name;
    std::shared_ptr<const SkeletonData> data;
    cairo_surface_t* texture;
  };
  std::vector<Row> rows;
  int failures = 0;
  for (const auto& a : manifest.assets) {
    if (a.kind != "skeleton") continue;
    std::string base = res + "/" + a.name.substr(0, a.name.size() - 5);
    std::string err;
    auto atlas = Atlas::parse(readFile(base + ".atlas"), &err);
    if (!atlas) {
      std::fprintf(stderr, "skeleton_preview: %s.atlas: %s\n", base.c_str(), err.c_str());
      ++failures;
      continue;
    }
    auto data = SkeletonData::parse(readFile(base + ".json"), *atlas, 1.0f, &err);
    // The atlas names its texture relative to its own folder, so the asset's folder is put in
    // front. For a name without a slash, npos + 1 wraps to 0 and the prefix is empty.
    cairo_surface_t* tex = cairo_image_surface_create_from_png(
        (res + "/" + a.name.substr(0, a.name.rfind('/') + 1) + atlas->texture()).c_str());
    // cairo returns an error surface and not null when loading fails, so the status has to be
    // checked.
    if (!data || cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "skeleton_preview: %s: %s\n", a.name.c_str(), err.c_str());
      ++failures;
      continue;
    }
    rows.push_back({a.name, data, tex});
  }
  // One row per skeleton: each animation at its start, a third and two thirds.
  const int cell = 130, label = 16, maxCols = 40;
  size_t cols = 1;
  // Three poses per animation plus the setup pose: a character with 14 animations would need 43
  // columns, so the limit of 40 cuts its last three poses.
  for (const auto& r : rows) cols = std::max(cols, r.data->animations().size() * 3 + 1);
  cols = std::min<size_t>(cols, maxCols);
  int width = int(cols) * cell, height = int(rows.size()) * (cell + label) + 10;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, std::max(height, 1));
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.62, 0.72, 0.6);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (size_t r = 0; r < rows.size(); ++r) {
    double y = double(r) * (cell + label);
    Skeleton sk(rows[r].data);
    sk.updateWorldTransform();
    auto box = sk.boundingBox();
    // The setup pose sets one scale for the whole row, so poses can be compared. Small skeletons
    // are not enlarged; a box 400 tall is drawn at 118 / 400 = 0.295.
    double scale = box.empty() ? 1 : std::min(1.0, (cell - 12.0) / std::max(box.width, box.height));
    auto place = [&](size_t col, const std::string& text) {
      // base is where the skeleton's origin lands, 8 pixels above the cell's bottom. If the box
      // reaches below the origin, base moves up by that much: box.y = -100 at scale 0.5 lifts it
      // by 50.
      double cx = double(col) * cell + cell / 2.0, base = y + cell - 8 + std::min(0.0, double(box.y) * scale);
      drawPose(cr, sk, rows[r].texture, cx - (box.x + box.width / 2) * scale, base, scale);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_move_to(cr, double(col) * cell + 3, y + cell + 11);
      cairo_show_text(cr, text.c_str());
    };
    place(0, rows[r].name.substr(rows[r].name.rfind('/') + 1));
    size_t col = 1;
    for (const auto& anim : rows[r].data->animations()) {
      // Samples at 0, 1/3 and 2/3 of the duration, so 0, 0.4 and 0.8 for 1.2 seconds; the end pose
      // is not drawn.
      for (int k = 0; k < 3 && col < cols; ++k, ++col) {
        // Without the reset, bones this animation does not key would keep the previous pose. The
        // world transform must be updated after posing and before place() reads the quads.
        sk.setToSetupPose();
        applyAnimation(*rows[r].data, anim, anim.duration * k / 3.0f, sk.pose());
        sk.updateWorldTransform();
        place(col, k == 0 ? anim.name : "");
      }
    }
    cairo_surface_destroy(rows[r].texture);
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(sheet, argv[3]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  // Frees the font caches that cairo and fontconfig keep for the process, so this comes after the
  // last drawing.
  cairo_debug_reset_static_data();
  FcFini();
  return ok && failures == 0 ? 0 : 1;
}
