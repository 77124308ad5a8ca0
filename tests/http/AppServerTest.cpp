// The app server executable as the game's run script and CI start it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HttpTestSupport.h"

extern char** environ;

namespace kambri {
namespace {

using namespace kambri::testing;

TEST(AppServerTest, ExecutableOnAFreePortPrintsItsAddressAndServes) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char exe[] = KAMBRI_APPSERVER_EXE;
  char portFlag[] = "--port";
  char zero[] = "0";
  char* argv[] = {exe, portFlag, zero, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, exe, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  FILE* in = ::fdopen(out[0], "r");
  char line[256] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
  std::string text = line;
  const std::string prefix = "listening on http://127.0.0.1:";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  int port = std::stoi(text.substr(prefix.size()));
  EXPECT_GT(port, 0);

  auto r = get("http://127.0.0.1:" + std::to_string(port) + "/ntpjson/?1700000000");
  EXPECT_TRUE(r.succeeded) << r.error;
  EXPECT_NE(engine::stringFromBytes(r.body).find("\"st\""), std::string::npos);
  engine::HttpClient::destroyInstance();

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stops cleanly on SIGTERM";
  std::fclose(in);
}

TEST(AppServerTest, PicturesAreServedOnlyFromTheImagesFolder) {
  auto server = startAppServer();
  httplib::Client client("127.0.0.1", server->port());
  const std::pair<const char*, int> table[] = {
      {"/kambri/images/ad_sheepfarm.png", 200},
      {"/kambri/images/../feed.json", 404},
      {"/kambri/images/..%2Ffeed.json", 404},
      {"/kambri/images/%2e%2e%2ffeed.json", 404},
      {"/kambri/images/.hidden", 404},
      {"/kambri/images/", 404},
      {"/kambri/feed.json", 404},
  };
  for (const auto& [path, status] : table) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, status) << path;
  }
  auto feed = client.Get("/kambri/info.php?7");
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(feed->body.find("{{base}}"), std::string::npos) << "the placeholder is filled in";
  EXPECT_EQ(server->lastQuery("/kambri/info.php"), "7");
  EXPECT_EQ(server->requestCount("/kambri/info.php"), 1);
}

TEST(AppServerTest, AMissingFeedFixtureIsAServerError) {
  AppServerOptions options;
  options.fixturesDir = "/nonexistent/kambri-fixtures";
  AppServer server(options);
  ASSERT_GT(server.start(), 0);
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Get("/kambri/info.php?0");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(client.Get("/test/headers")->status, 404) << "test routes are off by default";
}

}  // namespace
}  // namespace kambri
