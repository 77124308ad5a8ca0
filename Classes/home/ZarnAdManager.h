#pragma once
// ZarnAdManager: the maker's house advertisements.
//
// Asks the app server for the advertisement feed ("/kambri/info.php" with
// the player's start count as the bare query) and keeps what the feed lists
// for the rest of the process. The boot loading layer sends the request at
// every start; the home scene reads the result.
//
// One instance, created on first use and never destroyed. Engine thread
// only: the HTTP client delivers the reply there.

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
  std::vector<std::string> imagePaths;  // local copies, same order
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
  static ZarnAdManager* getInstance();

  // Empties the lists, sends the feed request with the current start count
  // and raises the count by one (in memory; it reaches the save file with
  // the next full save). Returns at once; no failure reaches the caller.
  void requestInfo();

  // The feed address without the query.
  static std::string feedUrl();

  std::vector<ZarnAd> getAllZarnAd() const { return zarnAds; }
  std::vector<std::string> getTweets() const { return tweets; }
  ZarnPopup getZarnPopupImage() const { return popup; }

 private:
  ZarnAdManager() = default;
  void onInfoResponse(const engine::HttpResponse& response);

  static ZarnAdManager* m_mySingleton;

  std::vector<ZarnAd> zarnAds;
  ZarnPopup popup;
  std::vector<std::string> tweets;
};
