// The house-advertisement feed: the app server's reply to the feed request,
// delivered through the HTTP client to the advertisement manager as any
// reply is.

#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/base/EngineQueue.h"
#include "engine/net/HttpClient.h"
#include "home/ZarnAdManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  fuzzing::scratch();
  // A loopback address passes the client's rules for plain http; the fake
  // transport answers before anything is sent.
  setenv("KAMBRI_SERVER_URL", "http://127.0.0.1:9", 0);
  const std::string body = fuzzing::text(data, size);
  engine::HttpClient::getInstance().setTransportForTests([&body](const engine::HttpRequest& request) {
    engine::HttpResponse response;
    response.result = engine::HttpResult::OK;
    response.succeeded = true;
    response.status = 200;
    response.body.assign(body.begin(), body.end());
    response.url = request.url;
    return response;
  });
  ZarnAdManager* feed = ZarnAdManager::getInstance();
  feed->requestInfo();
  for (int drain = 0; drain < 4 && engine::EngineQueue::shared().pending() > 0; ++drain)
    engine::EngineQueue::shared().drain();
  feed->getAllZarnAd();
  feed->getTweets();
  feed->getZarnPopupImage();
  engine::HttpClient::getInstance().setTransportForTests(nullptr);
  return 0;
}
