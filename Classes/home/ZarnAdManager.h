#pragma once
// ZarnAdManager: the maker's house advertisements.
//
// Asks the app server for the advertisement feed ("/kambri/info.php" with
// the player's start count as the bare query) and keeps what the feed lists
// for the rest of the process; the pictures it names are cached on disk by
// ZarnAdImageCache. The boot loading layer sends the request at every
// start; the home scene's house-ad button reads the result.
//
// The reply is read leniently: a key of the wrong JSON type counts as
// missing, an element of the wrong type is skipped, anything unreadable
// leaves the lists empty. A feed is capped in size and in the number of ads
// taken from it.
//
// One instance, created on first use and never destroyed. Engine thread
// only: the HTTP client delivers the replies there.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
struct HttpResponse;
}

// One house advertisement.
struct ZarnAd {
  std::string urlschemes;  // package id of the advertised app
  std::string iosurl;
  std::string androidurl;  // opened when the ad is tapped
  std::vector<std::string> imageUrls;
  // Local copies, same order; "" for a URL that gets no file.
  std::vector<std::string> imagePaths;
};

// The feed's optional popup.
struct ZarnPopup {
  std::string urlschemes;
  std::string iosurl;
  std::string androidurl;
  std::string imageurl;
  std::string imagePath;
  int version = 0;
  bool hasPopup = false;
};

class ZarnAdManager {
 public:
  static constexpr int kConnectTimeoutSeconds = 5;
  // No reply within this time ends a request, so a silent server holds
  // nothing up.
  static constexpr int kRequestTimeoutSeconds = 10;
  static constexpr size_t kMaxFeedBytes = 256u * 1024u;
  static constexpr size_t kMaxAds = 20;
  static constexpr size_t kMaxTweets = 50;

  static ZarnAdManager* getInstance();

  // Empties the lists, sends the feed request with the current start count
  // and raises the count by one (in memory; it reaches the save file with
  // the next full save). Returns at once; no failure reaches the caller.
  void requestInfo();

  // The feed address without the query.
  static std::string feedUrl();

  // False without ads; otherwise shuffles the ads in place and tells
  // whether every picture of the first one is cached.
  bool checkZarnAd();
  // The ads, in their current order, whose apps are not installed.
  std::vector<ZarnAd> getNotInstallZarnAds() const;
  ZarnAd getNotInstallZarnAd() const;
  static bool isInstalled(const ZarnAd& ad);
  void removeInstalled();
  // Records each picture's local file and downloads the missing ones.
  void cachingZarnAdImg();
  // The cached file's name for a picture URL (see ZarnAdImageCache).
  static std::string getFileName(const std::string& url);

  std::vector<ZarnAd> getAllZarnAd() const { return zarnAds; }
  std::vector<std::string> getTweets() const { return tweets; }
  ZarnPopup getZarnPopupImage() const { return popup; }
  bool checkZarnPopupImage() const { return false; }

  // The analytics name of a tap on `ad`'s button: "playerzarnadclick_" and
  // the package id, kept to letters, digits, '.', '_' and '-' and to
  // kMaxEventPart characters.
  static constexpr size_t kMaxEventPart = 64;
  static std::string clickEventName(const ZarnAd& ad);
  // A link a store page uses: market: or https:, without blanks or control
  // characters, of sane length.
  static bool isStoreLink(const std::string& url);

 private:
  ZarnAdManager() = default;
  void onInfoResponse(const engine::HttpResponse& response);
  void readFeed(const std::string& text);

  static ZarnAdManager* m_mySingleton;

  std::vector<ZarnAd> zarnAds;
  ZarnPopup popup;
  std::vector<std::string> tweets;
};
