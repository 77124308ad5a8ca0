/*
 * Decodes PNG and JPEG pictures and saves them so that the target appears complete or not at all.
 * Saving encodes into a uniquely named temporary file in the target's folder and renames it into
 * place. The encoded form is decoded first and then takes the same path, so the stored file is a
 * fresh encoding and not the original bytes.
 */
#include "engine/platform/Image.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Bitmap decodeImage(const Bytes& encoded) { return Bitmap::decode(encoded.data(), encoded.size()); }

bool isSavableImagePath(const std::string& path) {
  // The extension arrives in lower case, so "photo.PNG" is accepted too.
  std::string ext = FileUtils::getFileExtension(path);
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool saveImage(const Bitmap& picture, const std::string& fullPath) {
  if (!isSavableImagePath(fullPath)) {
    logTag("image", "not saved: \"%s\" names neither PNG nor JPEG", fullPath.c_str());
    return false;
  }
  if (picture.empty()) return false;
  // The temporary name keeps the extension: the encoder picks the format by it.
  size_t slash = fullPath.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
  // Not from the game's random source: drawing here would shift a seeded run.
  static std::atomic<unsigned> counter{0};
  char tag[48];
  // The process id separates running programs and the counter separates calls within one, giving
  // names such as ".tmp-1234-0.png".
  std::snprintf(tag, sizeof tag, ".tmp-%d-%u", static_cast<int>(::getpid()), counter.fetch_add(1));
  std::string temp = dir + tag + FileUtils::getFileExtension(fullPath);
  if (!picture.save(temp)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), fullPath.c_str()) != 0) {
    logTag("image", "cannot move the picture into \"%s\"", fullPath.c_str());
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool saveEncodedImage(const Bytes& encoded, const std::string& fullPath) {
  // Checked before decoding, so an unsuitable name costs no decoding work.
  if (!isSavableImagePath(fullPath)) {
    logTag("image", "not saved: \"%s\" names neither PNG nor JPEG", fullPath.c_str());
    return false;
  }
  Bitmap picture = decodeImage(encoded);
  if (picture.empty()) return false;
  return saveImage(picture, fullPath);
}

}  // namespace engine
