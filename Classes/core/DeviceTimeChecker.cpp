/*
 * Fetches the server's clock over HTTP and turns the reply into a verdict on the device clock.
 * `check` settles the matter without a request when a test answer is installed or the network is
 * down; otherwise it sends one whose reply handler passes the body to `judge`. The test answer is
 * the only state kept here.
 */
#include "core/DeviceTimeChecker.h"

#include <cmath>
#include <memory>
#include <utility>

#include "core/NativeCodeLauncher.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clock.h"

namespace {

// Empty until a test fills it; an empty std::function tests as false, which is how `check` knows
// to use the server.
DeviceTimeChecker::Answer& testAnswer() {
  static DeviceTimeChecker::Answer answer;
  return answer;
}

}  // namespace

void DeviceTimeChecker::setAnswerForTests(Answer answer) { testAnswer() = std::move(answer); }

DeviceTimeChecker* DeviceTimeChecker::getInstance() {
  static DeviceTimeChecker* instance = new DeviceTimeChecker();
  return instance;
}

DeviceTimeCheckerResult DeviceTimeChecker::judge(const std::string& body, long long now) {
  picojson::value root;
  const std::string error = engine::parseJson(body, root);
  if (!error.empty()) {
    engine::log("time check: the reply is not readable JSON (%s)", error.c_str());
    return DeviceTimeCheckerResult::Unknown;
  }
  // Zero stands for a missing or non-numeric "st": it lies so far from a present-day `now` that
  // the comparison below gives NG.
  double serverTime = 0;
  if (root.is<picojson::object>()) {
    const picojson::object& members = root.get<picojson::object>();
    auto it = members.find("st");
    if (it != members.end() && it->second.is<double>()) serverTime = it->second.get<double>();
  }
  // With `now` at 1000, an "st" of 701 or 1299 differs by 299 and passes; 700 or 1300 differs by
  // 300 and is NG.
  const double difference = std::fabs(serverTime - static_cast<double>(now));
  return difference < kToleranceSeconds ? DeviceTimeCheckerResult::OK : DeviceTimeCheckerResult::NG;
}

void DeviceTimeChecker::check(std::function<void(DeviceTimeCheckerResult)> callback) {
  if (testAnswer()) {
    testAnswer()(std::move(callback));
    return;
  }
  if (!NativeCodeLauncher::isNetworkConnected()) {
    if (callback) callback(DeviceTimeCheckerResult::Unknown);
    return;
  }
  engine::HttpRequest request;
  request.url = engine::appServerUrl() + "/ntpjson/?" + std::to_string(engine::Clock::now());
  request.headers = {"Content-Type: application/json; charset=utf-8"};
  request.callback = [callback = std::move(callback)](const engine::HttpResponse& response) {
    DeviceTimeCheckerResult result = DeviceTimeCheckerResult::Unknown;
    if (!response.succeeded) {
      engine::log("time check failed: %s", engine::httpResultName(response.result));
    } else {
      const std::string body(response.body.begin(), response.body.end());
      // The device clock is read on arrival, because the time of sending would add the whole wait
      // to the difference.
      result = judge(body, engine::Clock::now());
    }
    if (callback) callback(result);
  };
  engine::HttpClient& client = engine::HttpClient::getInstance();
  client.setTimeoutForConnect(5);
  // A server that accepts and then stays silent must not keep the player
  // waiting behind the touch lock.
  client.setTimeoutForRequest(kRequestTimeoutSeconds);
  client.send(std::move(request));
}
