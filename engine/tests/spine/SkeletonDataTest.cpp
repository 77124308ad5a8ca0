// Reading skeleton and atlas files: what is accepted, what is refused, and
// that the load scale reaches every length.

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"

namespace engine::spine {
namespace {

// Parses atlas and skeleton texts held in memory and checks the objects that come back. The atlas
// is parsed first, because skeleton parsing takes it as an argument to resolve the regions that
// attachments name. Two degrees of strictness are pinned down: a text whose basic structure is
// unusable gives an empty result and an error message, while a faulty region or an unknown name
// inside an animation is dropped and the rest is kept. Expected numbers for the shared fixture
// follow from the texts in SkeletonFixture.h, so a change there must be carried over here.
TEST(SpineAtlas, ReadsTextureAndRegions) {
  auto atlas = Atlas::parse(testing::kAtlasPlist);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->texture(), "fixture.png");
  ASSERT_EQ(atlas->regions().size(), 2u);
  const AtlasRegion* hand = atlas->findRegion("r_hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->x, 20);
  EXPECT_EQ(hand->y, 0);
  EXPECT_EQ(hand->w, 8);
  EXPECT_EQ(hand->h, 8);
  EXPECT_EQ(atlas->findRegion("nope"), nullptr);
}

TEST(SpineAtlas, RefusesListsItCannotUse) {
  struct Case {
    const char* what;
    const char* xml;
  };
  // The texts after the first are well-formed XML, so they have to be refused for their structure.
  // An empty texture name is treated like a missing one.
  const Case cases[] = {
      {"not XML", "<plist><dict>"},
      {"no root dict", "<plist><array/></plist>"},
      {"no texture", "<plist><dict><key>frames</key><dict/></dict></plist>"},
      {"empty texture",
       "<plist><dict><key>texture</key><string></string><key>frames</key><dict/></dict></plist>"},
      {"no frames", "<plist><dict><key>texture</key><string>a.png</string></dict></plist>"},
      {"frames not a dict",
       "<plist><dict><key>texture</key><string>a.png</string><key>frames</key><array/></dict></plist>"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the check
    // for this one.
    std::string error;
    EXPECT_FALSE(Atlas::parse(c.xml, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(SpineAtlas, SkipsBrokenRegionsAndKeepsTheRest) {
  // Besides a missing, negative or non-numeric field, three entries probe the integer limits. For
  // edge_past_int, x and w each fit an int, but the right edge 2147483647 + 3 does not. The height
  // in beyond_int is 2^32 + 3, which would pass as 3 if it were cut to 32 bits before the range
  // check. The 1e300 in huge_real is a valid double that no int can hold.
  const char* xml = R"(<plist><dict><key>texture</key><string>a.png</string><key>frames</key><dict>
    <key>good</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer><key>h</key><integer>4</integer></dict>
    <key>no_h</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer></dict>
    <key>negative</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
                         <key>w</key><integer>-3</integer><key>h</key><integer>4</integer></dict>
    <key>text</key><dict><key>x</key><string>1</string><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer><key>h</key><integer>4</integer></dict>
    <key>edge_past_int</key><dict><key>x</key><integer>2147483647</integer><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer><key>h</key><integer>4</integer></dict>
    <key>beyond_int</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer><key>h</key><integer>4294967299</integer></dict>
    <key>huge_real</key><dict><key>x</key><real>1e300</real><key>y</key><integer>2</integer>
                         <key>w</key><integer>3</integer><key>h</key><integer>4</integer></dict>
  </dict></dict></plist>)";
  auto atlas = Atlas::parse(xml);
  ASSERT_TRUE(atlas);
  // The count shows that broken entries are left out altogether, not kept with zeroed fields.
  EXPECT_EQ(atlas->regions().size(), 1u);
  EXPECT_NE(atlas->findRegion("good"), nullptr);
}

TEST(SpineSkeletonData, ReadsBonesSlotsAndAnimations) {
  auto data = testing::loadFixture();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->bones().size(), 2u);
  // Parents are held as indices into bones(), so 0 is the root.
  EXPECT_EQ(data->bones()[1].parent, 0);
  EXPECT_FLOAT_EQ(data->bones()[1].x, 10);
  ASSERT_EQ(data->slots().size(), 2u);
  EXPECT_EQ(data->slots()[0].name, "body");  // drawing order is file order
  const RegionAttachment& box = data->slots()[0].attachments.at(0);
  EXPECT_TRUE(box.hasRegion);
  EXPECT_FLOAT_EQ(box.width, 20);  // size defaults to the region's
  EXPECT_FLOAT_EQ(box.height, 10);
  // The setup attachment is an index into the slot's own attachments, not a name; "hand" is the
  // sole entry there, hence 0.
  EXPECT_EQ(data->slots()[1].setupAttachment, 0);
  ASSERT_NE(data->findAnimation("turn"), nullptr);
  EXPECT_FLOAT_EQ(data->findAnimation("turn")->duration, 1.0f);   // from the last key
  // The only key of "still" is at time 0, so this length cannot come from the keys.
  EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0.5f);  // given
  EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration, 2.0f);
  EXPECT_EQ(data->findAnimation("missing"), nullptr);
}

TEST(SpineSkeletonData, LoadScaleMultipliesLengthsOnly) {
  auto data = testing::loadFixture(0.5f);
  ASSERT_TRUE(data);
  // At scale 0.5 the arm offset 10 becomes 5, the hand offset 5 becomes 2.5 and its explicit width
  // 4 becomes 2. The body box has no width of its own, so its 10 is the region's 20 halved.
  EXPECT_FLOAT_EQ(data->bones()[1].x, 5);
  const RegionAttachment& hand = data->slots()[1].attachments.at(0);
  EXPECT_FLOAT_EQ(hand.x, 2.5f);
  EXPECT_FLOAT_EQ(hand.width, 2);
  EXPECT_FLOAT_EQ(data->slots()[0].attachments.at(0).width, 10);  // region size scaled too
  const Animation* turn = data->findAnimation("turn");
  // "turn" has rotate, scale and translate timelines, so each branch below is reached. The last
  // keys hold angle 90, x factor 2 and x offset 20, and only the offset is halved, to 10.
  for (const BoneTimeline& tl : turn->boneTimelines) {
    float expected = tl.kind == BoneTimeline::Kind::Translate ? 10  // lengths are scaled
                     : tl.kind == BoneTimeline::Kind::Scale   ? 2   // factors are not
                                                              : 90;   // nor angles
    EXPECT_FLOAT_EQ(tl.keys.back().a, expected);
  }
}

TEST(SpineSkeletonData, RefusesFilesItCannotUse) {
  auto atlas = Atlas::parse(testing::kAtlasPlist);
  ASSERT_TRUE(atlas);
  struct Case {
    const char* what;
    const char* json;
  };
  // Order matters as well as content: a parent has to be listed before its child, so naming "b"
  // too early fails although "b" exists. The last two numbers overflow a double, whose limit is
  // about 1.8e308, and such a number refuses the whole file even when it sits deep inside an
  // animation.
  const Case cases[] = {
      {"not JSON", "{ \"bones\": [ "},
      {"root not an object", "[1, 2]"},
      {"another format", R"({"format": 2, "bones": [{"name": "root"}]})"},
      {"no bones", R"({"slots": []})"},
      {"empty bones", R"({"bones": []})"},
      {"bone without a name", R"({"bones": [{"x": 1}]})"},
      {"bone listed twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
      {"parent listed after", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
      {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})"},
      {"slot without bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}]})"},
      {"a number beyond a double", R"({"bones": [{"name": "root", "x": 1e400}]})"},
      {"a key time beyond a double",
       R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [{"time": -1e309}]}}}}})"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SkeletonData::parse(c.json, *atlas, 1.0f, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  // The same text loads at other scales, so the refusal can only come from the zero scale.
  EXPECT_EQ(SkeletonData::parse(testing::kSkeletonJson, *atlas, 0.0f, &error), nullptr) << "zero scale";
}

TEST(SpineSkeletonData, NumbersTooLargeForAFloatTakeTheirDefaults) {
  auto atlas = Atlas::parse(testing::kAtlasPlist);
  // Both numbers fit a double but exceed the float limit of about 3.4e38. Unlike 1e400, which
  // refuses the file, they fall back to the default 0 for that field alone.
  auto data = SkeletonData::parse(R"({"bones": [{"name": "root", "x": 1e300, "y": -1e39}]})", *atlas, 1.0f);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bones()[0].x, 0);
  EXPECT_EQ(data->bones()[0].y, 0);
}

TEST(SpineSkeletonData, SkipsUnknownNamesInsideAnimations) {
  auto atlas = Atlas::parse(testing::kAtlasPlist);
  // One animation mixes a usable rotate timeline with an unknown bone, an unknown timeline kind
  // ("wobble") and an unknown slot. The attachment "lost" names a region that the atlas does not
  // have.
  const char* json = R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "s", "bone": "root", "attachment": "a",
               "attachments": {"a": {"region": "r_box"}, "lost": {"region": "not_in_atlas"}}}],
    "animations": {
      "go": {
        "bones": {"ghost": {"rotate": [{"time": 0, "angle": 5}]},
                  "root": {"rotate": [{"time": 2, "angle": 5}, {"time": 1, "angle": 1}], "wobble": []}},
        "slots": {"ghost": {"color": []}}
      }
    }
  })";
  auto data = SkeletonData::parse(json, *atlas, 1.0f);
  ASSERT_TRUE(data);
  const Animation* go = data->findAnimation("go");
  ASSERT_NE(go, nullptr);
  // Just root's rotate timeline remains.
  ASSERT_EQ(go->boneTimelines.size(), 1u);
  // Keys written out of order are sorted by time.
  EXPECT_FLOAT_EQ(go->boneTimelines[0].keys[0].time, 1);
  // The duration follows the latest time, not the key written last, which is at 1.
  EXPECT_FLOAT_EQ(go->duration, 2);
  EXPECT_TRUE(go->attachmentTimelines.empty());
  // An attachment without a region stays in the list and can be found by name; hasRegion is what
  // tells it apart.
  EXPECT_FALSE(data->slots()[0].attachments[data->slots()[0].findAttachment("lost")].hasRegion);
}

}  // namespace
}  // namespace engine::spine
