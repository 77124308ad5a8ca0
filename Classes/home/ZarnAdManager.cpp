/*
 * Asks the app server for a JSON feed and keeps the ads, tweets and popup it names in memory.
 * requestInfo empties the two lists and sends the request; the reply passes through onInfoResponse
 * and readFeed, which ends by having the pictures cached. Until a usable reply arrives the lists
 * stay empty, so the query methods have to cope with no ads. Picture downloads finish later still,
 * which is why checkZarnAd looks at the disk and does not rely on the recorded paths.
 */
#include "home/ZarnAdManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "home/ZarnAdImageCache.h"

ZarnAdManager* ZarnAdManager::m_mySingleton = nullptr;

namespace {

constexpr const char* kJsonHeader = "Content-Type: application/json; charset=utf-8";
constexpr size_t kMaxStoreLinkLength = 2048;

// The member `key` of `object` when it is a string.
void copyString(const picojson::object& object, const char* key, std::string& field) {
  // A missing key or a value of another type leaves the field as it was.
  auto it = object.find(key);
  if (it != object.end() && it->second.is<std::string>()) field = it->second.get<std::string>();
}

// A JSON number as a 32-bit integer: truncated toward zero, clamped to the
// range first (the conversion of a value outside it is undefined).
int clampedInt(double value) {
  // NaN fails both range comparisons below and would reach the cast, so it is handled first. Of
  // the other values, 3e9 gives INT_MAX and -2.7 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

uint32_t urandomSeed() {
  uint32_t seed = 0;
  // One item of four bytes is asked for, so a short read counts as a failure and falls through to
  // random_device, as a failed open does.
  if (FILE* f = std::fopen("/dev/urandom", "rb")) {
    const bool read = std::fread(&seed, sizeof seed, 1, f) == 1;
    std::fclose(f);
    if (read) return seed;
  }
  return std::random_device{}();
}

}  // namespace

ZarnAdManager* ZarnAdManager::getInstance() {
  if (!m_mySingleton) m_mySingleton = new ZarnAdManager();
  return m_mySingleton;
}

std::string ZarnAdManager::feedUrl() { return engine::appServerUrl() + "/kambri/info.php"; }

void ZarnAdManager::requestInfo() {
  tweets.clear();
  zarnAds.clear();

  DataManager* store = DataManager::getInstance();
  const int startNum = store->getStartNum();
  // The query is the bare count, no key name.
  const std::string url = feedUrl() + "?" + std::to_string(startNum);
  // The count is raised after the URL is built: a stored 7 sends "?7" and leaves 8 for the next
  // start.
  store->setStartNum(startNum + 1);

  engine::HttpRequest request;
  request.url = url;
  request.headers = {kJsonHeader};
  request.maxResponseBytes = kMaxFeedBytes;
  // The manager is never destroyed, so the reply always finds it.
  request.callback = [this](const engine::HttpResponse& response) { onInfoResponse(response); };
  engine::HttpClient& client = engine::HttpClient::getInstance();
  // The picture requests that follow are sent under the same settings.
  client.setTimeoutForConnect(kConnectTimeoutSeconds);
  client.setTimeoutForRequest(kRequestTimeoutSeconds);
  client.send(std::move(request));
}

void ZarnAdManager::onInfoResponse(const engine::HttpResponse& response) {
  if (!response.succeeded) {
    engine::log("http false==============");
    return;
  }
  // The text ends at the first NUL byte, as a C string would.
  const auto end = std::find(response.body.begin(), response.body.end(), 0);
  readFeed(std::string(response.body.begin(), end));
}

void ZarnAdManager::readFeed(const std::string& text) {
  picojson::value root;
  if (!engine::parseJson(text, root).empty() || !root.is<picojson::object>()) return;
  const picojson::object& top = root.get<picojson::object>();

  if (auto it = top.find("tweets"); it != top.end() && it->second.is<picojson::array>()) {
    for (const picojson::value& tweet : it->second.get<picojson::array>()) {
      // Only strings that were kept count toward the cap; elements of other types use up no place.
      if (tweets.size() >= kMaxTweets) break;
      if (tweet.is<std::string>()) tweets.push_back(tweet.get<std::string>());
    }
  }

  if (auto it = top.find("popupimage"); it != top.end() && it->second.is<picojson::object>()) {
    const picojson::object& object = it->second.get<picojson::object>();
    copyString(object, "urlschemes", popup.urlschemes);
    copyString(object, "iosurl", popup.iosurl);
    copyString(object, "androidurl", popup.androidurl);
    copyString(object, "imageurl", popup.imageurl);
    if (auto v = object.find("version"); v != object.end() && v->second.is<double>())
      popup.version = clampedInt(v->second.get<double>());
    // Set for any object under the key, even one without a picture URL; its path then becomes "".
    popup.hasPopup = true;
  }

  if (auto it = top.find("zarnad"); it != top.end() && it->second.is<picojson::array>()) {
    const picojson::array& list = it->second.get<picojson::array>();
    size_t skipped = 0;
    for (const picojson::value& element : list) {
      // Elements that are not objects count neither as ads nor as skipped: 23 objects among other
      // values give 20 ads and 3 skipped.
      if (!element.is<picojson::object>()) continue;
      // Each ad may cost a picture request: a feed lists a handful.
      if (zarnAds.size() >= kMaxAds) {
        ++skipped;
        continue;
      }
      const picojson::object& object = element.get<picojson::object>();
      ZarnAd ad;
      // Only this one picture key is read, so an ad has one picture URL or none.
      if (auto v = object.find("imageurl1"); v != object.end() && v->second.is<std::string>())
        ad.imageUrls.push_back(v->second.get<std::string>());
      copyString(object, "iosurl", ad.iosurl);
      copyString(object, "androidurl", ad.androidurl);
      copyString(object, "urlschemes", ad.urlschemes);
      zarnAds.push_back(std::move(ad));
    }
    if (skipped > 0) engine::log("house ad: the feed lists %zu ads too many; they are left out", skipped);
  }

  cachingZarnAdImg();
}

void ZarnAdManager::cachingZarnAdImg() {
  // Paths are appended to each ad's imagePaths, so this has to run once for a freshly filled list;
  // a second pass would break the index match with imageUrls. A refused URL adds "" for the same
  // reason.
  ZarnAdImageCache::sweepTemporaries();
  // A file is fetched when missing or when it no longer decodes.
  auto cache = [](const std::string& url) {
    const std::string path = ZarnAdImageCache::localPathFor(url);
    if (path.empty()) {
      engine::log("house ad: picture URL refused: %.200s", url.c_str());
      return path;
    }
    // The path is returned whether or not the file is there yet, because fetch only sends the
    // request.
    if (!ZarnAdImageCache::keepIfReadable(path)) ZarnAdImageCache::fetch(url, path);
    return path;
  };
  if (popup.hasPopup) popup.imagePath = cache(popup.imageurl);
  for (ZarnAd& ad : zarnAds)
    for (const std::string& url : ad.imageUrls) ad.imagePaths.push_back(cache(url));
}

bool ZarnAdManager::checkZarnAd() {
  if (zarnAds.empty()) return false;
  std::vector<ZarnAd> shuffled = zarnAds;
  std::mt19937 random(urandomSeed());
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  zarnAds = std::move(shuffled);
  engine::FileUtils& files = engine::FileUtils::getInstance();
  // An empty path marks a refused URL and fails the check at once. An ad without pictures passes
  // it.
  for (const std::string& path : zarnAds.front().imagePaths)
    if (path.empty() || !files.isFileExist(path)) return false;
  return true;
}

bool ZarnAdManager::isInstalled(const ZarnAd& ad) { return NativeCodeLauncher::isInstalled(ad.urlschemes); }

std::vector<ZarnAd> ZarnAdManager::getNotInstallZarnAds() const {
  std::vector<ZarnAd> out;
  for (const ZarnAd& ad : zarnAds)
    if (!isInstalled(ad)) out.push_back(ad);
  return out;
}

ZarnAd ZarnAdManager::getNotInstallZarnAd() const {
  std::vector<ZarnAd> ads = getNotInstallZarnAds();
  // When every app is installed, or there are no ads, the caller gets an ad whose fields are all
  // empty.
  return ads.empty() ? ZarnAd() : ads.front();
}

void ZarnAdManager::removeInstalled() {
  zarnAds.erase(
      std::remove_if(zarnAds.begin(), zarnAds.end(), [](const ZarnAd& ad) { return isInstalled(ad); }),
      zarnAds.end());
}

std::string ZarnAdManager::getFileName(const std::string& url) { return ZarnAdImageCache::fileNameFor(url); }

std::string ZarnAdManager::clickEventName(const ZarnAd& ad) {
  std::string part;
  // Other characters are dropped, not replaced: "com.foo/bar" becomes "com.foobar". The unsigned
  // type matters because isalnum is undefined for negative values.
  for (unsigned char c : ad.urlschemes) {
    if (part.size() >= kMaxEventPart) break;
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') part += static_cast<char>(c);
  }
  return "playerzarnadclick_" + part;
}

bool ZarnAdManager::isStoreLink(const std::string& url) {
  if (url.empty() || url.size() > kMaxStoreLinkLength) return false;
  // As unsigned values, bytes above 0x7f pass this test; as signed ones they would be negative and
  // refused as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string head = url.substr(0, 8);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (head.starts_with("market:") && url.size() > 7) || (head.starts_with("https://") && url.size() > 8);
}
