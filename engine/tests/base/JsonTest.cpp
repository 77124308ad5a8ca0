// JSON from outside: every malformed text, numbers beyond a double among
// them, is an error and never an exception.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Json.h"

namespace engine {
namespace {

TEST(Json, MalformedTextIsAnErrorAndLeavesNull) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"cut off", "{\"a\": [1, 2"},
      {"not JSON", "<html>busy</html>"},
      {"empty", ""},
      {"a number beyond a double", "1e400"},
      {"a negative number beyond a double", "[-1e309]"},
      {"deep inside", "{\"a\": {\"b\": [0, 2e308]}}"},
  };
  for (const Case& c : cases) {
    picojson::value out(1.0);
    EXPECT_FALSE(parseJson(c.text, out).empty()) << c.what;
    EXPECT_TRUE(out.is<picojson::null>()) << c.what;
  }
}

TEST(Json, NestingDeepEnoughToExhaustTheStackIsAnError) {
  // The reader recurses once per level; a hostile reply may nest far deeper.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  picojson::value out(1.0);
  EXPECT_FALSE(parseJson(deep, out).empty());
  EXPECT_TRUE(out.is<picojson::null>());
  const std::string fine = std::string(50, '[') + std::string(50, ']');
  EXPECT_EQ(parseJson(fine, out), "");
}

TEST(Json, ReadsWhatFitsADouble) {
  picojson::value out;
  ASSERT_EQ(parseJson(R"({"st": 1.7976931348623157e308, "tiny": 1e-400, "list": [1, "x", null]})", out), "");
  ASSERT_TRUE(out.is<picojson::object>());
  const picojson::object& members = out.get<picojson::object>();
  EXPECT_DOUBLE_EQ(members.at("st").get<double>(), 1.7976931348623157e308);
  EXPECT_EQ(members.at("tiny").get<double>(), 0);
  EXPECT_EQ(members.at("list").get<picojson::array>().size(), 3u);
}

}  // namespace
}  // namespace engine
