// The local app server: the executable as the run script starts it, its
// routes, scripted failures and feed fixtures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <picojson.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HttpTestSupport.h"

// Tests the app server both as a spawned executable, which is given this environment, and as
// AppServer objects running inside the test process. The in-process tests start a server, send
// requests over loopback and compare the status, the body and the server's own record of requests.
// Replies are varied in two ways: a script set on a route of a running server, or options that
// name other fixtures before start(). Some tests use a plain httplib client and others the
// engine's shared client, which they destroy when they are done.
extern char** environ;

namespace kambri {
namespace {

using namespace kambri::testing;

TEST(AppServerTest, ExecutableOnAFreePortPrintsItsAddressAndServes) {
  // out[0] is the read end kept by the test; out[1] is the write end that becomes the child's
  // standard output.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in the order they were added: descriptor 1 is pointed at the
  // pipe, then the child's copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // posix_spawn takes pointers to non-const char, so the arguments are copied into arrays instead
  // of being passed as string literals.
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
  // Blocks until the server prints its line. The parent has already closed its write end, so a
  // child that exits without printing gives end of file and a null here, not a hang.
  ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
  std::string text = line;
  const std::string prefix = "listening on http://127.0.0.1:";
  // rfind with position 0 can match only at the start, which makes this a "starts with" test.
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  // Port 0 was asked for, so the real port is known only from this line; stoi stops at the first
  // character that is not a digit, here the line's end.
  int port = std::stoi(text.substr(prefix.size()));
  EXPECT_GT(port, 0);

  auto r = get("http://127.0.0.1:" + std::to_string(port) + "/ntpjson/?1700000000");
  EXPECT_TRUE(r.succeeded) << r.error;
  EXPECT_NE(engine::stringFromBytes(r.body).find("\"st\""), std::string::npos);
  engine::HttpClient::destroyInstance();

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // WIFEXITED is false for a process killed by the signal itself, so the server has to catch
  // SIGTERM and exit with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stops cleanly on SIGTERM";
  std::fclose(in);
}

TEST(AppServerTest, PicturesAreServedOnlyFromTheImagesFolder) {
  auto server = startAppServer();
  httplib::Client client("127.0.0.1", server->port());
  // %2e is a dot and %2f a slash, so the same step out of the folder is tried plain, partly
  // encoded and fully encoded.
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
  // Requests are recorded under the path without its query: "/kambri/info.php?7" counts for
  // "/kambri/info.php" and leaves "7" as the last query.
  EXPECT_EQ(server->lastQuery("/kambri/info.php"), "7");
  EXPECT_EQ(server->requestCount("/kambri/info.php"), 1);
}

TEST(AppServerTest, AMissingFeedFixtureIsAServerError) {
  AppServerOptions options;
  options.fixturesDir = "/nonexistent/kambri-fixtures";
  AppServer server(options);
  // The server starts even though its fixtures folder does not exist; the failure shows only when
  // the feed is requested.
  ASSERT_GT(server.start(), 0);
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Get("/kambri/info.php?0");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(client.Get("/test/headers")->status, 404) << "test routes are off by default";
}

}  // namespace
}  // namespace kambri

namespace kambri {
namespace {

TEST(AppServerScriptTest, ScriptedRoutesFailDelayOrDropAsTold) {
  auto server = testing::startAppServer();
  std::string base = server->baseUrl();
  // Long enough that the results in the table come from the scripts and not from the client's own
  // clock.
  engine::HttpClient::getInstance().setTimeoutForRequestMs(20000);
  const char* kUsual = nullptr;  // keep the route's own body
  struct Row {
    const char* name;
    std::string route, url;
    int status;
    const char* body;
    bool drop;
    engine::HttpResult result;
    std::string expectedBody;  // checked when not empty
  } rows[] = {
      {"time as text", "/ntpjson/", base + "/ntpjson/?1", 200, "{\"st\": \"1700000000\"}", false,
       engine::HttpResult::OK, "{\"st\": \"1700000000\"}"},
      {"feed server error", "/kambri/info.php", base + "/kambri/info.php?0", 503, kUsual, false,
       engine::HttpResult::HTTP_ERROR, ""},
      {"empty feed", "/kambri/info.php", base + "/kambri/info.php?0", 200, "{}", false,
       engine::HttpResult::OK, "{}"},
      {"feed names this server", "/kambri/info.php", base + "/kambri/info.php?0", 200,
       "{\"u\": \"{{base}}/x\"}", false, engine::HttpResult::OK, "{\"u\": \"" + base + "/x\"}"},
      {"picture cut off", "/kambri/images/*", base + "/kambri/images/ad_sheepfarm.png", 200, kUsual, true,
       engine::HttpResult::CONNECTION_LOST, ""},
      {"one picture missing", "/kambri/images/ad_carrotrun.png", base + "/kambri/images/ad_carrotrun.png",
       404, "gone", false, engine::HttpResult::HTTP_ERROR, "gone"},
  };
  for (const auto& row : rows) {
    ScriptedReply reply;
    reply.status = row.status;
    if (row.body) reply.body = row.body;
    reply.dropConnection = row.drop;
    server->clearScripts();
    server->script(row.route, reply);
    auto r = testing::get(row.url);
    EXPECT_EQ(r.result, row.result) << row.name << ": " << engine::httpResultName(r.result) << " " << r.error;
    // An empty expectation means the body is not compared, not that it must be empty.
    if (!row.expectedBody.empty()) {
      EXPECT_EQ(engine::stringFromBytes(r.body), row.expectedBody) << row.name;
    }
  }

  // A slow time check against the client's whole-request time-out.
  server->clearScripts();
  ScriptedReply slow;
  // The reply is held for 2000 ms while the client is given 300 ms below, so the client gives up
  // first.
  slow.delayMs = 2000;
  server->script("/ntpjson/", slow);
  engine::HttpClient::getInstance().setTimeoutForRequestMs(300);
  EXPECT_EQ(testing::get(base + "/ntpjson/?1").result, engine::HttpResult::TIMEOUT);
  engine::HttpClient::destroyInstance();
}

}  // namespace
}  // namespace kambri

namespace kambri {
namespace {

TEST(AppServerFixtureTest, TheDefaultFeedIsValidAndEveryPictureItNamesIsServed) {
  auto server = testing::startAppServer();
  auto feed = testing::get(server->baseUrl() + "/kambri/info.php?0");
  ASSERT_TRUE(feed.succeeded);
  picojson::value v;
  // picojson::parse returns an error text, so an empty string means success.
  ASSERT_EQ(picojson::parse(v, engine::stringFromBytes(feed.body)), "");
  // Checked before the lookups below, because picojson's get() fails hard on a value of the wrong
  // type.
  ASSERT_TRUE(v.is<picojson::object>());
  std::vector<std::string> urls{v.get("popupimage").get("imageurl").to_str()};
  for (const auto& ad : v.get("zarnad").get<picojson::array>()) urls.push_back(ad.get("imageurl1").to_str());
  for (const auto& url : urls) {
    auto picture = testing::get(url);
    EXPECT_TRUE(picture.succeeded) << url;
  }
  engine::HttpClient::destroyInstance();
}

TEST(AppServerFixtureTest, AnotherFeedFileIsServedInstead) {
  const std::string dir = KAMBRI_APPSERVER_FIXTURES;
  struct Row {
    const char* file;
    bool json;
    bool object;
  } rows[] = {
      {"feeds/empty.json", true, true},
      {"feeds/odd-types.json", true, true},
      {"feeds/top-level-array.json", true, false},
      {"feeds/not-json.txt", false, false},
  };
  for (const auto& row : rows) {
    AppServerOptions options;
    options.fixturesDir = dir;
    options.feedFile = dir + "/" + row.file;
    AppServer server(options);
    ASSERT_GT(server.start(), 0);
    auto r = testing::get(server.baseUrl() + "/kambri/info.php?3");
    // The request succeeds for every row, even for text that is not JSON: judging the content is
    // left to whoever reads the feed.
    ASSERT_TRUE(r.succeeded) << row.file;
    std::string body = engine::stringFromBytes(r.body);
    EXPECT_EQ(body.find("{{base}}"), std::string::npos) << row.file;
    picojson::value v;
    EXPECT_EQ(picojson::parse(v, body).empty(), row.json) << row.file;
    // An array parses without error but is not an object, which is why the two flags are kept
    // apart.
    EXPECT_EQ(v.is<picojson::object>(), row.object) << row.file;
  }
  engine::HttpClient::destroyInstance();
}

}  // namespace
}  // namespace kambri
