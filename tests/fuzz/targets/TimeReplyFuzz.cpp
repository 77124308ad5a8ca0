// The app server's time reply, {"st": <unix time>}: whoever answers the time
// check writes this text.

#include "FuzzSupport.h"
#include "core/DeviceTimeChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  const std::string body = fuzzing::text(data, size);
  DeviceTimeChecker::judge(body, 1700000000);
  DeviceTimeChecker::judge(body, 0);
  return 0;
}
