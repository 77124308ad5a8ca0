#pragma once
// Texture atlas of a skeleton: the picture's name and the named rectangles
// cut from it. The file is the engine's frame-list property list (see
// FORMAT.md): root dict "texture" -> png name relative to the atlas file,
// "frames" -> region name -> dict of integers "x", "y", "w", "h" with the
// origin at the picture's top-left corner.
//
// Pure data: parsing knows nothing of files or textures.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::spine {

// A region's rectangle in texture pixels, top-left origin.
struct AtlasRegion {
  std::string name;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class Atlas {
 public:
  // Parses the property list text. On a malformed list returns nothing and,
  // when `error` is given, says why. A region with a missing or negative
  // size is skipped with a log line; the rest of the atlas stays usable.
  static std::optional<Atlas> parse(std::string_view xml, std::string* error = nullptr);

  // The picture's file name, relative to the atlas file's folder.
  const std::string& texture() const { return texture_; }

  // The region of that name, or null.
  const AtlasRegion* findRegion(std::string_view name) const;

  const std::map<std::string, AtlasRegion, std::less<>>& regions() const { return regions_; }

 private:
  std::string texture_;
  std::map<std::string, AtlasRegion, std::less<>> regions_;
};

}  // namespace engine::spine
