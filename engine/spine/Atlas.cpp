/*
 * Turns a plist atlas into a texture name and a set of named regions. Parsing stops with a reason
 * at the first structural failure, while a bad region is only logged and skipped. A plist dict is
 * a flat run of key and value siblings, so each lookup pairs a key with the element after it.
 */
#include "engine/spine/Atlas.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine::spine {

namespace {

// Finds the value element that follows <key>name</key> inside a plist dict.
pugi::xml_node dictValue(pugi::xml_node dict, std::string_view name) {
  // The first matching key wins. A missing key yields a null node, whose empty name fails the tag
  // checks made on it.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    if (name == key.text().get()) {
      return key.next_sibling();
    }
  }
  return {};
}

// Reads an <integer> (or a whole <real>) into `out`.
bool readInt(pugi::xml_node value, int& out) {
  std::string_view tag = value.name();
  if (tag == "integer") {
    char* end = nullptr;
    const char* text = value.text().get();
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (tag == "real") {
    // An empty element falls back to NAN and is rejected below. The range is checked before the
    // cast because converting an out-of-range double to int is undefined.
    double v = std::round(value.text().as_double(NAN));
    if (!std::isfinite(v) || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::optional<Atlas> Atlas::parse(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    fail(error, "atlas is not well-formed XML");
    return std::nullopt;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) {
    fail(error, "atlas has no root dict");
    return std::nullopt;
  }
  pugi::xml_node texture = dictValue(root, "texture");
  if (std::string_view(texture.name()) != "string" || std::string_view(texture.text().get()).empty()) {
    fail(error, "atlas names no texture");
    return std::nullopt;
  }
  pugi::xml_node frames = dictValue(root, "frames");
  if (std::string_view(frames.name()) != "dict") {
    fail(error, "atlas has no frames dict");
    return std::nullopt;
  }

  Atlas atlas;
  atlas.texture_ = texture.text().get();
  for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
    AtlasRegion region;
    region.name = key.text().get();
    pugi::xml_node entry = key.next_sibling();
    // The sums are taken in 64 bits: x = INT_MAX with w = 1 is rejected instead of overflowing.
    // Zero-sized regions pass.
    bool ok = std::string_view(entry.name()) == "dict" && readInt(dictValue(entry, "x"), region.x) &&
              readInt(dictValue(entry, "y"), region.y) && readInt(dictValue(entry, "w"), region.w) &&
              readInt(dictValue(entry, "h"), region.h) && region.w >= 0 && region.h >= 0 && region.x >= 0 &&
              region.y >= 0 && int64_t{region.x} + region.w <= INT_MAX &&
              int64_t{region.y} + region.h <= INT_MAX;
    if (!ok) {
      log("atlas: region \"%s\" has no usable x, y, w, h; skipped", region.name.c_str());
      continue;
    }
    // A repeated region name replaces the earlier one.
    atlas.regions_[region.name] = region;
  }
  return atlas;
}

// The result points into this atlas, so it must not outlive it.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace engine::spine
