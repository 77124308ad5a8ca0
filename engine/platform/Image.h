#pragma once
// Decoding downloaded pictures and keeping them as files.
//
// Decoding and encoding are the Bitmap's (PNG and JPEG); this adds the
// file discipline: the format follows the target's extension (".png", or
// ".jpg"/".jpeg"), PNG keeps the alpha channel, and the file appears
// complete or not at all (written under a temporary name, then renamed), so
// an image cache never holds half a picture.

#include <string>

#include "engine/base/Bytes.h"
#include "engine/platform/Bitmap.h"

namespace engine {

// The picture in `encoded`; an empty Bitmap (and a log line) when it is not
// a PNG or JPEG.
Bitmap decodeImage(const Bytes& encoded);

// True when `path`'s extension names a format we write.
bool isSavableImagePath(const std::string& path);

// Writes `picture` to `fullPath`. False, leaving no file, when the picture
// is empty, the extension names neither format, or the write failed.
bool saveImage(const Bitmap& picture, const std::string& fullPath);

// decodeImage + saveImage: an undecodable body writes nothing.
bool saveEncodedImage(const Bytes& encoded, const std::string& fullPath);

}  // namespace engine
