// A child process for the picture cache's kill test: a start of the game as
// far as the house-advertisement feed goes, on its own data folder, against
// the app server at the given address.
//
//   zarnad_kill_child DIR SERVER_URL
//
// Sends the feed request, caches the pictures it names, prints "done" and
// exits once every request has been answered. The test kills it with
// SIGKILL at any moment before that.

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/DataManager.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "home/ZarnAdManager.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR SERVER_URL\n", argv[0]);
    return 2;
  }
  engine::setLogSink([](const std::string&, const std::string&) {});
  engine::FileUtils::getInstance().setWritablePath(argv[1]);
  engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
  engine::setAppServerUrl(argv[2]);
  DataManager::getInstance();
  std::printf("ready\n");
  std::fflush(stdout);

  ZarnAdManager::getInstance()->requestInfo();
  engine::HttpClient& client = engine::HttpClient::getInstance();
  engine::EngineQueue& queue = engine::EngineQueue::shared();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (client.pendingCount() > 0 || queue.pending() > 0) {
    if (std::chrono::steady_clock::now() > until) return 1;
    queue.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("done\n");
  std::fflush(stdout);
  // Quick exit: the singletons stay as the app would leave them.
  std::_Exit(0);
}
