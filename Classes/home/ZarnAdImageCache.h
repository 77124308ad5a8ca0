#pragma once
// ZarnAdImageCache: the house advertisements' pictures on disk.
//
// A picture's file name is never the server's: it is derived from the whole
// URL (a digest) with the extension checked to be ".png" or ".jpg", so no
// feed entry can name the save file, a level copy or a path outside the
// cache folder. Only http and https URLs get a file. The files live in the
// folder "zarnad/" of the writable folder.
//
// A download is capped in size, decoded by the engine's image decoder
// (pictures of sane dimensions only) and written under a temporary name that
// is renamed over the target, so a killed app or a full disk never leaves a
// partial file that counts as cached. A file that no longer decodes is
// removed, so the next start fetches it again.
//
// Engine thread only, like the HTTP client's replies.

#include <cstddef>
#include <string>

#include "engine/base/Bytes.h"

class ZarnAdImageCache {
 public:
  ZarnAdImageCache() = delete;

  static constexpr size_t kMaxImageBytes = 2u * 1024u * 1024u;
  static constexpr int kMaxImageSide = 2048;
  static constexpr const char* kFolderName = "zarnad/";

  // "ad_<digest>.png" or ".jpg" for a picture URL that may be fetched; ""
  // when the URL is not http(s) or its path names neither format.
  static std::string fileNameFor(const std::string& url);
  // The cache folder in the writable folder, ending in '/'.
  static std::string folder();
  // folder() + fileNameFor(url), or "" when the URL gets no file.
  static std::string localPathFor(const std::string& url);

  // True when `path` holds a picture that decodes; a file that does not is
  // removed (it is fetched again at the next run).
  static bool keepIfReadable(const std::string& path);
  // Sends a GET of `url`; a reply that decodes is saved at `path`.
  static void fetch(const std::string& url, const std::string& path);
  // Removes temporary files that an interrupted save left in the folder.
  static void sweepTemporaries();

  // The width and height written in a PNG or JPEG header; false when the
  // bytes start no such picture.
  static bool pictureSize(const engine::Bytes& encoded, int& width, int& height);
  // Within the byte cap and with sides of 1 to kMaxImageSide pixels.
  static bool withinLimits(const engine::Bytes& encoded);
};
