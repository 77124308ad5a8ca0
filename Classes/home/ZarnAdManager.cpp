#include "home/ZarnAdManager.h"

#include <string>

#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

ZarnAdManager* ZarnAdManager::m_mySingleton = nullptr;

namespace {
constexpr int kConnectTimeoutSeconds = 5;
}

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
  store->setStartNum(startNum + 1);

  engine::HttpRequest request;
  request.url = url;
  request.headers = {"Content-Type: application/json; charset=utf-8"};
  // The manager is never destroyed, so the reply always finds it.
  request.callback = [this](const engine::HttpResponse& response) { onInfoResponse(response); };
  engine::HttpClient& client = engine::HttpClient::getInstance();
  client.setTimeoutForConnect(kConnectTimeoutSeconds);
  client.send(std::move(request));
}

void ZarnAdManager::onInfoResponse(const engine::HttpResponse& response) {
  if (!response.succeeded) {
    engine::log("http false==============");
    return;
  }
  // Reading the feed's lists comes with the house-ad button; until then a
  // reply changes nothing.
  engine::log("house-ad feed: %zu bytes received", response.body.size());
}
