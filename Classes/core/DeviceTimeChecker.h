#pragma once
// DeviceTimeChecker: asks the app server for its clock and tells whether the
// device clock agrees with it (within five minutes).
//
// The daily login bonus, the piggy-bank payout from the home scene and the
// cloud load go ahead only on OK: the reply decides rights, so it comes over
// the HTTP client's checked channels only (https with a verified peer; plain
// http only to a loopback stand-in unless the build or launcher allows it).
//
//   GET <app server>/ntpjson/?<device unix time>
//   Content-Type: application/json; charset=utf-8      connect time-out 5 s
//   reply: {"st": <server unix time>}                   other members ignored
//
// The checker shows nothing itself; callers show the warning window
// (`Error`): Unknown as NetworkWarning, NG as DeviceTimeWarning.
//
// A singleton without state, never destroyed. Engine thread only; each
// check calls its callback exactly once, on the engine thread.

#include <functional>
#include <string>

#include "core/DeviceTimeCheckerResult.h"

class DeviceTimeChecker {
 public:
  static constexpr int kToleranceSeconds = 300;
  // The longest a check waits for the whole reply.
  static constexpr int kRequestTimeoutSeconds = 10;

  static DeviceTimeChecker* getInstance();

  // Starts one check. Without a network the callback gets Unknown before
  // this returns and nothing is sent; otherwise it runs when the reply or
  // the failure arrives. Several checks may run at once.
  void check(std::function<void(DeviceTimeCheckerResult)> callback);

  // The verdict on one reply body, taken at device time `now`: Unknown when
  // the body is not JSON (also when a number in it is beyond a double); NG
  // when it has no numeric "st" (also when its top level is not an object) or
  // "st" is 300 s or more from `now`; else OK.
  static DeviceTimeCheckerResult judge(const std::string& body, long long now);

  // Tests answer checks themselves (when they like): every check hands its
  // callback to `answer` instead of asking the server. Empty restores the
  // server.
  using Answer = std::function<void(std::function<void(DeviceTimeCheckerResult)>)>;
  static void setAnswerForTests(Answer answer);

 private:
  DeviceTimeChecker() = default;
};
