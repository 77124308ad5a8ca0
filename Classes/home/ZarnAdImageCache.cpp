/*
 * Stores ad pictures as files in a writable folder, each named after a digest of its URL. An empty
 * name or path means the URL was refused. fetch() downloads a picture and saves it if
 * withinLimits() accepts the size read from its header bytes. keepIfReadable() puts a stored file
 * through the same test plus a full decode and deletes it when either fails, so that it can be
 * fetched again.
 */
#include "home/ZarnAdImageCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace {

constexpr const char* kJsonHeader = "Content-Type: application/json; charset=utf-8";
// Enough hex digits of the digest that two URLs never meet by chance.
constexpr size_t kDigestHexDigits = 32;

std::string lower(std::string s) {
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which a
  // plain char above 0x7f can have.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// SHA-256 yields 32 bytes, of which the first 16 are used, two hex digits each. A failed digest
// returns "", which fileNameFor() passes on as a refusal.
std::string digestHex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length && out.size() < kDigestHexDigits; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// The extension the cached file gets, from the URL's path (its query and
// fragment left out); "" when the path names neither PNG nor JPEG.
std::string pictureExtension(const std::string& url) {
  // Without a query or fragment the search returns npos and the whole URL is kept. A last part of
  // "Pic.PNG?v=2" gives ".png", and both ".jpg" and ".jpeg" give ".jpg".
  std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t slash = path.find_last_of('/');
  const std::string last = lower(slash == std::string::npos ? path : path.substr(slash + 1));
  if (last.ends_with(".png")) return ".png";
  if (last.ends_with(".jpg") || last.ends_with(".jpeg")) return ".jpg";
  return "";
}

bool fetchableUrl(const std::string& url) {
  const std::string head = lower(url.substr(0, 8));
  // hostStart is the index of the first character after the scheme, and 0 means neither scheme
  // matched. A URL that is only the scheme is refused too.
  const size_t hostStart = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
  if (hostStart == 0 || url.size() <= hostStart) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// The caller must have checked that at + bytes lies within b. The bytes 0x01 0x02 give 258.
uint32_t bigEndian(const engine::Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

}  // namespace

std::string ZarnAdImageCache::fileNameFor(const std::string& url) {
  if (!fetchableUrl(url)) return "";
  const std::string extension = pictureExtension(url);
  if (extension.empty()) return "";
  // The digest covers the full URL, query included, so a picture whose query changes gets a file
  // of its own.
  const std::string digest = digestHex(url);
  if (digest.empty()) return "";
  return "ad_" + digest + extension;
}

std::string ZarnAdImageCache::folder() {
  return engine::FileUtils::getInstance().getWritablePath() + kFolderName;
}

std::string ZarnAdImageCache::localPathFor(const std::string& url) {
  const std::string name = fileNameFor(url);
  return name.empty() ? "" : folder() + name;
}

// Reads the size from the header without decoding any pixels. When it returns false, width and
// height are left as they were.
bool ZarnAdImageCache::pictureSize(const engine::Bytes& b, int& width, int& height) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  // 24 bytes cover the signature (8), the chunk's length and type (4 + 4) and the two sides (4 +
  // 4).
  if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
    // The first chunk is IHDR: width and height, four bytes each.
    if (bigEndian(b, 12, 4) != 0x49484452u) return false;
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    // Keeps the conversion to int below from producing a negative side.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
    // Walk the markers to the first start-of-frame.
    size_t at = 2;
    while (at + 4 <= b.size()) {
      if (b[at] != 0xff) return false;
      const uint8_t marker = b[at + 1];
      if (marker == 0xff) {  // fill byte
        ++at;
        continue;
      }
      // These markers carry no length field, so the walk steps over their two bytes alone.
      const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
      if (standalone) {
        at += 2;
        continue;
      }
      const uint32_t length = bigEndian(b, at + 2, 2);
      // The length counts its own two bytes, so a smaller value is malformed. A length of 16 moves
      // the walk on by 18, marker included.
      if (length < 2) return false;
      // 0xc4, 0xc8 and 0xcc lie inside the start-of-frame range but do not start a frame, so they
      // are skipped like other segments.
      const bool frame =
          marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (frame) {
        // Height and width follow the marker (2 bytes), the length (2) and the sample precision
        // (1), hence offsets 5 and 7 and nine bytes in all.
        if (at + 9 > b.size()) return false;
        height = static_cast<int>(bigEndian(b, at + 5, 2));
        width = static_cast<int>(bigEndian(b, at + 7, 2));
        return true;
      }
      at += 2 + length;
    }
  }
  return false;
}

bool ZarnAdImageCache::withinLimits(const engine::Bytes& encoded) {
  if (encoded.empty() || encoded.size() > kMaxImageBytes) return false;
  int width = 0, height = 0;
  if (!pictureSize(encoded, width, height)) return false;
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool ZarnAdImageCache::keepIfReadable(const std::string& path) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (!files.isFileExist(path)) return false;
  const engine::Bytes data = files.getDataFromFile(path);
  // The limits are tested first, so a small file declaring enormous sides is rejected before a
  // decoder has to allocate its pixels.
  if (withinLimits(data) && !engine::decodeImage(data).empty()) return true;
  engine::log("house ad: cached picture \"%s\" is unreadable, fetching it again", path.c_str());
  files.removeFile(path);
  return false;
}

void ZarnAdImageCache::fetch(const std::string& url, const std::string& path) {
  engine::HttpRequest request;
  request.url = url;
  request.headers = {kJsonHeader};
  request.maxResponseBytes = kMaxImageBytes;
  // The path is captured by value because the response can arrive after fetch() has returned. The
  // caller gets no result; failures go to the log.
  request.callback = [path](const engine::HttpResponse& response) {
    if (!response.succeeded) {
      engine::log("house ad: picture %s not fetched (%s)", response.url.c_str(),
                  engine::httpResultName(response.result));
      return;
    }
    if (!withinLimits(response.body)) {
      engine::log("house ad: picture %s refused (%zu bytes, not a picture of a sane size)",
                  response.url.c_str(), response.body.size());
      return;
    }
    engine::FileUtils::getInstance().createDirectory(folder());
    if (!engine::saveEncodedImage(response.body, path))
      engine::log("house ad: picture %s could not be saved", response.url.c_str());
  };
  engine::HttpClient::getInstance().send(std::move(request));
}

void ZarnAdImageCache::sweepTemporaries() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::string dir = folder();
  // Finished pictures start with "ad_", so this prefix cannot match them.
  for (const std::string& name : files.listDirectory(dir))
    if (name.starts_with(".tmp-")) files.removeFile(dir + name);
}
