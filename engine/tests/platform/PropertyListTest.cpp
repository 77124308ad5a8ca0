/*
 * Checks the XML property list reader and writer, both on text in memory and through files. Good
 * input is parsed, or written and read back, then compared as Value objects. Malformed input goes
 * through one parameterised test, which writes a BadFile from the table to disk and expects an
 * empty map plus a single log line. LogCapture has to exist before the reads it is to count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyListTest, ReadsEveryElementType) {
  Value v = parsePropertyList(plist(R"(<dict>
    <key>title</key><string>Episode &amp; more</string>
    <key>count</key><integer>-12</integer>
    <key>big</key><integer>4294967296</integer>
    <key>ratio</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC
      /w==</data>
    <key>blank</key><string></string>
    <key>space</key><string> </string>
    <key>scenario</key><array><dict><key>text</key><string>hi</string></dict><integer>1</integer></array>
  </dict>)"));
  ASSERT_EQ(v.getType(), Value::Type::MAP);
  const ValueMap& m = v.asValueMap();
  EXPECT_EQ(m.at("title"), Value("Episode & more"));
  EXPECT_EQ(m.at("count"), Value(-12));
  // 2^32 does not fit in a 32-bit integer, so it is compared with a floating-point Value.
  EXPECT_EQ(m.at("big"), Value(4294967296.0));
  EXPECT_EQ(m.at("ratio"), Value(0.25));
  EXPECT_EQ(m.at("on"), Value(true));
  EXPECT_EQ(m.at("off"), Value(false));
  EXPECT_EQ(m.at("when"), Value("2024-01-02T03:04:05Z"));
  // Base64 AAEC gives 0, 1, 2 and /w== gives 255, with the line break and indent between them
  // skipped; the length 4 is needed because the first byte is zero.
  EXPECT_EQ(m.at("blob"), Value(std::string("\x00\x01\x02\xff", 4)));
  EXPECT_EQ(m.at("blank"), Value(""));
  EXPECT_EQ(m.at("space"), Value(" "));
  const ValueVector& scenario = m.at("scenario").asValueVector();
  ASSERT_EQ(scenario.size(), 2u);
  EXPECT_EQ(scenario[0].asValueMap().at("text").asString(), "hi");
}

TEST(PropertyListTest, NestedValuesSurviveAWriteAndReadBack) {
  TempDir dir;
  // The name needs XML escaping, and the bytes entry holds 0 and 1, which XML 1.0 text cannot
  // carry, so a plain string element would lose it. Empty containers must come back as empty, not
  // vanish.
  ValueMap original{
      {"l_1", Value(3)},
      {"name", Value("<Kambri> & \"friends\" \xE3\x81\x86")},
      {"ratio", Value(1.5)},
      {"flag", Value(false)},
      {"bytes", Value(std::string("a\0b\x01", 4))},
      {"list", Value(ValueVector{Value(1), Value(ValueVector{}),
                                 Value(ValueMap{{"deep", Value(ValueVector{Value("x")})}})})},
      {"empty", Value(ValueMap{})},
  };
  ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(original, dir / "round.plist"));
  ValueMap back = FileUtils::getInstance().getValueMapFromFile(dir / "round.plist");
  EXPECT_EQ(Value(back), Value(original)) << Value(back).describe();

  ValueVector vec{Value("a"), Value(2), Value(ValueMap{{"k", Value(true)}})};
  ASSERT_TRUE(FileUtils::getInstance().writeValueVectorToFile(vec, dir / "vec.plist"));
  EXPECT_EQ(Value(FileUtils::getInstance().getValueVectorFromFile(dir / "vec.plist")), Value(vec));
}

TEST(PropertyListTest, NullEntriesAreLeftOutOfTheFile) {
  // The format has no null element, so a key with a null value is dropped whole: {a: null, b: 1}
  // comes back as {b: 1}.
  Value back = parsePropertyList(propertyListText(Value(ValueMap{{"a", Value()}, {"b", Value(1)}})));
  EXPECT_EQ(back, Value(ValueMap{{"b", Value(1)}}));
}

struct BadFile {
  const char* name;
  std::string text;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class MalformedPropertyListTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedPropertyListTest, GivesAnEmptyMapAndOneLogLine) {
  TempDir dir;
  std::ofstream(dir / "bad.plist") << GetParam().text;
  LogCapture log;
  ValueMap m = readPropertyListMap(dir / "bad.plist");
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(log.size(), 1u);
}

// In "truncated", plist() still appends its closing tag, so the cut end tag runs into it.
// "array_root" is well formed but has no map at its root. The names also become test-name
// suffixes, so they must stay unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedPropertyListTest,
    ::testing::Values(BadFile{"empty_file", ""}, BadFile{"not_xml", "hello {"},
                      BadFile{"truncated", plist("<dict><key>a</key><string>x</str")},
                      BadFile{"no_plist_root", "<dict><key>a</key><integer>1</integer></dict>"},
                      BadFile{"key_without_value", plist("<dict><key>a</key></dict>")},
                      BadFile{"value_without_key", plist("<dict><integer>1</integer></dict>")},
                      BadFile{"unknown_element", plist("<dict><key>a</key><blob/></dict>")},
                      BadFile{"integer_without_number",
                              plist("<dict><key>a</key><integer>x</integer></dict>")},
                      BadFile{"bad_base64", plist("<dict><key>a</key><data>!!</data></dict>")},
                      BadFile{"array_root", plist("<array><integer>1</integer></array>")},
                      BadFile{"hostile_nesting", plist(std::string(5000 * 7, ' ')
                                                           .replace(0, 0,
                                                                    [] {
                                                                      // 5000 opening tags of 7 characters go in front of
                                                                      // the 35000 spaces, since replace(0, 0, ...) removes
                                                                      // nothing; none of these arrays is closed.
                                                                      std::string s;
                                                                      for (int i = 0; i < 5000; ++i)
                                                                        s += "<array>";
                                                                      return s;
                                                                    }()))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyListTest, MissingFileGivesEmptyResults) {
  LogCapture log;
  EXPECT_TRUE(readPropertyListMap("/nonexistent/kambri/x.plist").empty());
  EXPECT_TRUE(readPropertyListVector("/nonexistent/kambri/x.plist").empty());
  EXPECT_TRUE(FileUtils::getInstance().getValueMapFromFile("plists/not_there.plist").empty());
  // One line for each of the three reads, the lookup through FileUtils included.
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace engine
