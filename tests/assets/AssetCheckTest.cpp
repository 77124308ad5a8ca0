// The asset check: the generated Resources folder holds everything the
// manifest and the game's code name, the sprite sheets are sound, and the
// texts are complete in all four languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "Manifest.h"
#include "Plist.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

namespace fs = std::filesystem;
using assetgen::Manifest;

namespace {

// The source tree holds the inputs of the check: the manifest, the text key list and the code to
// scan. Without KAMBRI_SOURCE_DIR the path compiled into the test is used, so a source tree that
// has moved needs the variable.
fs::path sourceDir() {
  const char* s = std::getenv("KAMBRI_SOURCE_DIR");
  return s ? fs::path(s) : fs::path(KAMBRI_TEST_SOURCE_DIR_FALLBACK);
}

// The generated tree is a different Resources folder from the one under sourceDir(). Without
// KAMBRI_BINARY_DIR it is looked for under the current directory, so the result then depends on
// where the test is started.
fs::path resourcesDir() {
  const char* b = std::getenv("KAMBRI_BINARY_DIR");
  return (b ? fs::path(b) : fs::current_path()) / "Resources";
}

// Parsed at the first call and shared by the tests after that. Lines that fail to parse do not
// stop the load here; they are collected in errors, which TheGamesManifestIsClean reports.
const Manifest& manifest() {
  static const Manifest m = assetgen::loadManifest((sourceDir() / "Resources/assets/manifest.txt").string());
  return m;
}

// These spellings are also parts of file names, as in plists/strings_zh-tw.plist and
// story/_story_00_ja.plist, so they must match the generated files exactly.
const std::vector<std::string> kLanguages = {"en", "zh-tw", "ja", "ko"};
// Each name is both the base name of a .plist in spsheets and the value a frame line of the
// manifest carries as its sheet.
const std::vector<std::string> kSheets = {"main0", "main1", "main2", "main3"};

// A file that is missing or cannot be opened gives an empty string and no error. Callers depend on
// this: pngSize then fails on the length, and the atlas and skeleton parsers are handed empty
// text.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads the size from the fixed start of a PNG: 8 bytes of signature, 4 of chunk length, 4 of
// chunk type, then width at byte 16 and height at byte 20. The picture data is not decoded, so a
// file cut off after the header still passes. On failure w and h keep the values they had.
bool pngSize(const fs::path& p, int& w, int& h) {
  std::string head = readFile(p).substr(0, 24);
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return false;
  // PNG numbers are big-endian: the bytes 00 00 02 C5 give 2 * 256 + 197 = 709. Going through
  // uint8_t first matters because char may be signed, and C5 would then widen to a negative number
  // and spoil the upper bytes.
  auto be = [&](int at) {
    return (unsigned(uint8_t(head[at])) << 24) | (unsigned(uint8_t(head[at + 1])) << 16) |
           (unsigned(uint8_t(head[at + 2])) << 8) | unsigned(uint8_t(head[at + 3]));
  };
  w = int(be(16));
  h = int(be(20));
  return true;
}

// Where a frame lies on its sheet, in pixels. w and h are the packed size after trimming, so
// comparisons with the manifest must use sourceW and sourceH.
struct SheetFrame {
  std::string sheet;
  int x, y, w, h;
  int sourceW, sourceH;  // the picture's size before trimming
};

// Every frame of the four sheets, by name.
const std::map<std::string, SheetFrame>& sheetFrames() {
  // Built once by the lambda and kept for the whole run, since several tests look names up in it
  // many times.
  static const std::map<std::string, SheetFrame> frames = [] {
    std::map<std::string, SheetFrame> out;
    for (const auto& sheet : kSheets) {
      std::string err;
      PlistValue root = readPlist((resourcesDir() / "spsheets" / (sheet + ".plist")).string(), &err);
      const PlistValue* list = root.get("frames");
      // A sheet that cannot be read, or has no frame list, is passed over without a word.
      // SheetFramesLieInsideTheirTexturesWithoutOverlap is the test that fails for it; here its
      // frames just appear to be missing.
      if (!list) continue;
      for (const auto& [name, f] : list->dict) {
        // A missing number becomes -1, which is no valid size or position, so it stays apart from
        // a real 0.
        auto num = [&](const char* k) { return f.get(k) ? int(f.get(k)->integer) : -1; };
        int w = num("w"), h = num("h");
        // A frame without sourceW or sourceH was not trimmed, and its packed size is then the
        // picture's size.
        auto source = [&](const char* k, int fallback) {
          return f.get(k) ? int(f.get(k)->integer) : fallback;
        };
        // emplace keeps the first entry, so a name found on two sheets stays with the earlier one.
        // The duplicate itself is reported by the overlap test, which keeps its own set of names.
        out.emplace(name,
                    SheetFrame{sheet, num("x"), num("y"), w, h, source("sourceW", w), source("sourceH", h)});
      }
    }
    return out;
  }();
  return frames;
}

// Text keys of Resources/assets/text-keys.txt, ranges expanded.
std::vector<std::string> requiredTextKeys() {
  // A line holds a key alone or a key pattern with a range: "name_%d 0-2" would give name_0,
  // name_1 and name_2. Both ends of the range count.
  std::vector<std::string> keys;
  std::istringstream in(readFile(sourceDir() / "Resources/assets/text-keys.txt"));
  std::string line;
  while (std::getline(in, line)) {
    // A # marks a comment only as the first character of the line; further along it is read as
    // part of the key or the range.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string key, range;
    f >> key >> range;
    if (range.empty()) {
      keys.push_back(key);
      continue;
    }
    // With these starting values a range that cannot be read in full adds no keys: "5" sets a to 5
    // and leaves b at -1, so the loop does not run. The fixed key count in
    // EveryKeyHasATextInAllFourLanguages then shows the loss.
    int a = 0, b = -1;
    std::sscanf(range.c_str(), "%d-%d", &a, &b);
    for (int i = a; i <= b; ++i) keys.push_back(assetgen::formatPattern(key, {assetgen::Value{true, i, {}}}));
  }
  return keys;
}

}  // namespace

// ------------------------------------------------------------------ manifest reader

TEST(AssetManifest, FormatsPatternsAsTheCodeDoes) {
  using assetgen::Value;
  // A Value starts with a flag that says whether it is a number; the number follows, then the
  // word, and the one the flag does not select is left at 0 or empty. expected is compared only
  // when fails is false.
  struct Case {
    std::string pattern;
    std::vector<Value> values;
    std::string expected;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"bean_%02d.png", {{true, 3, {}}}, "bean_03.png", false},
      {"bean_%02d.png", {{true, 101, {}}}, "bean_101.png", false},  // obstacles keep all three digits
      {"images/bg_%04d_p.png", {{true, 2, {}}}, "images/bg_0002_p.png", false},
      {"piece_special_%d_i_%d.png", {{true, 30, {}}, {true, 55, {}}}, "piece_special_30_i_55.png", false},
      {"story/_story_%02d_%s.plist",
       {{true, 7, {}}, {false, 0, "zh-tw"}},
       "story/_story_07_zh-tw.plist",
       false},
      {"100%%.png", {}, "100%.png", false},
      {"bean_%02d.png", {}, "", true},                // too few values
      {"x.png", {{true, 1, {}}}, "x.png", true},      // too many values
      {"bean_%d.png", {{false, 0, "en"}}, "", true},  // a word for a number
  };
  // Failure is judged by the error text alone. The \"x.png\" case with a value too many shows why
  // the result is not compared for failing cases: some text may come back all the same.
  for (const auto& c : cases) {
    std::string err;
    std::string got = assetgen::formatPattern(c.pattern, c.values, &err);
    EXPECT_EQ(!err.empty(), c.fails) << c.pattern << ": " << err;
    if (!c.fails) {
      EXPECT_EQ(got, c.expected) << c.pattern;
    }
  }
}

// Runs the parser on small texts of its own, so a fault in the manifest grammar shows here apart
// from faults in the game's manifest.
TEST(AssetManifest, ExpandsValueListsAndReportsBadLines) {
  // The three lines cover the value syntax: a comma and a dash build a list, so 0-2,63 gives 0, 1,
  // 2 and 63; a semicolon separates the lists of two conversions; a lone dash means none. A space
  // inside a name is written \s, because spaces separate the fields.
  Manifest m = assetgen::parseManifest(
      "frame main0 bean_%02d.png 0-2,63 75x75 bean color=#f83d04 # tint\n"
      "file - fonts/Marker\\sFelt.ttf - - copy  # a name with a space\n"
      "story - story/_story_%02d_%s.plist 0-1;en,ja - authored\n");
  EXPECT_TRUE(m.errors.empty());
  std::vector<std::string> names;
  for (const auto& a : m.assets) names.push_back(a.name);
  // The order is part of the check: lines in the order they are written, and within a line the
  // last conversion changes fastest, so 00_en and 00_ja come before 01_en. The count is 4 + 1 + 4
  // = 9 names.
  EXPECT_EQ(names, (std::vector<std::string>{"bean_00.png", "bean_01.png", "bean_02.png", "bean_63.png",
                                             "fonts/Marker Felt.ttf", "story/_story_00_en.plist",
                                             "story/_story_00_ja.plist", "story/_story_01_en.plist",
                                             "story/_story_01_ja.plist"}));
  EXPECT_EQ(m.assets[0].param("color"), "#f83d04");  // a colour is not a comment
  // The other half of the colour check: the # that follows a space does begin a comment, so the
  // word after it must not turn into a parameter.
  EXPECT_EQ(m.assets[0].params.count("tint"), 0u);
  // Each text has to leave at least one error. In the last one both lines are well formed alone;
  // the name is refused although the sheets differ, because frames are looked up by name without
  // their sheet.
  const std::vector<std::string> bad = {
      "frame main0 bean_%02d.png - 75x75 bean",                // a conversion without values
      "frame main0 bean.png 1-3 75x75 bean",                   // values without a conversion
      "frame main0 bean_%d.png 3-1 75x75 bean",                // an empty range
      "frame main0 bean.png - 75by75 bean",                    // a bad size
      "frame main0 bean.png -",                                // too few fields
      "frame main0 a.png - 1x1 s\nframe main1 a.png - 1x1 s",  // one name twice
  };
  for (const auto& text : bad) EXPECT_FALSE(assetgen::parseManifest(text).errors.empty()) << text;
}

// Each parse error becomes a failure of its own, so one run lists them all. The check for an empty
// list matters because the loops over the assets here and in other tests would pass with nothing
// to look at.
TEST(AssetManifest, TheGamesManifestIsClean) {
  for (const auto& e : manifest().errors) ADD_FAILURE() << e;
  EXPECT_FALSE(manifest().assets.empty());
  for (const auto& a : manifest().assets) {
    // A sheet name outside kSheets would put the frame where sheetFrames() does not read, so the
    // mistake is named here at its source.
    if (a.kind == "frame") {
      EXPECT_NE(std::find(kSheets.begin(), kSheets.end(), a.where), kSheets.end())
          << a.name << " on " << a.where;
    }
  }
}

// Sizes the screens rely on: the play backgrounds are cut by texture
// rectangles, nine-patches need room for their caps, pictures must fit their
// windows.
TEST(AssetManifest, SizesMeetWhatTheScreensAssume) {
  // Both limits are inclusive, and equal limits pin an exact size. A lower limit of 1 leaves that
  // side open downwards.
  struct Hint {
    std::string name;
    int minW, minH, maxW, maxH;
  };
  // The limits follow from the layout: window_waku needs 3 * 90 = 270 for two caps and a middle,
  // window_attention 30 + 34 = 64, mask 340 * 5.0 = 1700 to cover the height of 1536,
  // main_collection_usa at most 300 because 300 * 0.4 = 120, and window_button_l at most 588 / 2 =
  // 294. Change a limit together with the screen it comes from.
  const std::vector<Hint> hints = {
      {"images/bg_0000_p.png", 709, 1536, 709, 1536},
      {"images/bg_0003_p.png", 709, 1536, 709, 1536},
      {"images/bg_0000.png", 709, 1536, 709, 1536},
      {"images/puzzle_bg.png", 75, 75, 75, 75},
      {"images/puzzle_bg_waku_c.png", 75, 75, 75, 75},
      {"images/green_edit.png", 150, 50, 150, 50},
      {"window_waku.png", 270, 270, 580, 580},          // caps of 90 on each side
      {"window_attention.png", 64, 64, 700, 140},       // caps 30 + 34
      {"mask.png", 340, 340, 2000, 2000},               // scaled to 5.0 it covers the screen
      {"help/help_00.png", 1, 1, 540, 440},             // between the rule and the text
      {"main_collection_usa_00.png", 1, 1, 300, 2000},  // 120-pt list spacing at 0.4
      {"puzzle_setting_bg.png", 400, 1, 2000, 2000},
      {"txt_link.png", 400, 1, 600, 100},
      {"bean_00.png", 70, 70, 80, 80},  // the drag hit area of a 75-pt cell
      {"piece_special_50_i_0.png", 70, 70, 80, 80},
      {"window_button_0.png", 240, 1, 290, 2000},  // price layout up to 225
      {"window_button_l.png", 240, 1, 294, 2000},  // two side by side in 588
      {"header_st_coin.png", 225, 1, 300, 2000},   // label at x 218-222
  };
  for (const auto& h : hints) {
    const assetgen::Asset* a = manifest().find(h.name);
    // The pointer is used on the next line, so a name the manifest lacks ends the test here and
    // the hints after it are not looked at.
    ASSERT_TRUE(a) << h.name;
    EXPECT_TRUE(a->width >= h.minW && a->height >= h.minH && a->width <= h.maxW && a->height <= h.maxH)
        << h.name << " is " << a->width << "x" << a->height;
  }
}

// ------------------------------------------------------------------ generated set

TEST(AssetSet, SheetFramesLieInsideTheirTexturesWithoutOverlap) {
  // Kept across all four sheets, not per sheet: a frame is found by its bare name, so a second one
  // of that name would be hidden.
  std::set<std::string> seen;
  for (const auto& sheet : kSheets) {
    std::string err;
    PlistValue root = readPlist((resourcesDir() / "spsheets" / (sheet + ".plist")).string(), &err);
    ASSERT_EQ(root.type, PlistValue::Type::Dict) << sheet << ": " << err;
    const PlistValue* texture = root.get("texture");
    ASSERT_TRUE(texture && texture->type == PlistValue::Type::String) << sheet;
    int tw = 0, th = 0;
    // The texture's name is taken from the plist and looked for beside it. Its real size, read
    // from the PNG, is the bound for the frames below.
    ASSERT_TRUE(pngSize(resourcesDir() / "spsheets" / texture->text, tw, th)) << texture->text;
    const PlistValue* frames = root.get("frames");
    ASSERT_TRUE(frames && frames->type == PlistValue::Type::Dict) << sheet;
    struct R {
      std::string name;
      long long x, y, w, h;
    };
    std::vector<R> rects;
    for (const auto& [name, f] : frames->dict) {
      EXPECT_TRUE(seen.insert(name).second) << name << " is on two sheets";
      long long v[4];
      const char* keys[4] = {"x", "y", "w", "h"};
      // A missing number ends the test, since the checks below would otherwise work on a value
      // that was not set.
      for (int k = 0; k < 4; ++k) {
        const PlistValue* p = f.get(keys[k]);
        ASSERT_TRUE(p && p->type == PlistValue::Type::Integer) << name << " lacks " << keys[k];
        v[k] = p->integer;
      }
      // The far edges may equal the texture size: a frame at x 0 that is as wide as the texture
      // still fits.
      EXPECT_TRUE(v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 && v[0] + v[2] <= tw && v[1] + v[3] <= th)
          << sheet << ": " << name << " (" << v[0] << "," << v[1] << " " << v[2] << "x" << v[3]
          << ") outside " << tw << "x" << th;
      // A trimmed frame's rectangle is a whole-pixel part of its picture.
      auto value = [&](const char* k, long long fallback) { return f.get(k) ? f.get(k)->integer : fallback; };
      // The offset is the distance from the picture's centre to the trimmed frame's centre, with y
      // pointing up, hence the minus for the top. The margins are kept doubled so that half pixels
      // show as odd numbers. With sourceW 75, w 71 and offsetX 1, left2 is 4 + 2 = 6: 3 pixels
      // were cut on the left and 1 on the right, within the limit of 8. With w 70 left2 is odd and
      // the check fails.
      long long sw = value("sourceW", v[2]), sh = value("sourceH", v[3]);
      long long left2 = sw - v[2] + 2 * value("offsetX", 0), top2 = sh - v[3] - 2 * value("offsetY", 0);
      EXPECT_TRUE(left2 >= 0 && left2 % 2 == 0 && left2 <= 2 * (sw - v[2]) && top2 >= 0 && top2 % 2 == 0 &&
                  top2 <= 2 * (sh - v[3]))
          << sheet << ": " << name << " lies outside its " << sw << "x" << sh << " picture";
      rects.push_back({name, v[0], v[1], v[2], v[3]});
    }
    // Compares each pair of the sheet once. Frames of different sheets are not compared, as they
    // lie on different textures.
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // x + w is the first column after a frame, so the strict comparison asks for a free
        // column: with a at x 0 and width 75, b at 75 touches and b at 76 is apart. A gap along
        // one axis is enough.
        const R &a = rects[i], &b = rects[j];
        // A transparent pixel between frames keeps smooth sampling from bleeding.
        bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
        EXPECT_TRUE(apart) << a.name << " touches " << b.name;
      }
  }
}

// Goes from the manifest to the generated files, so files that no manifest line asks for go
// unnoticed. Faults are added and the loop goes on, which lists everything that is missing in one
// run.
TEST(AssetSet, EveryManifestAssetIsGeneratedAtItsSize) {
  const auto& frames = sheetFrames();
  for (const auto& a : manifest().assets) {
    if (a.kind == "frame") {
      auto it = frames.find(a.name);
      if (it == frames.end()) {
        ADD_FAILURE() << "frame " << a.name << " is on no sheet";
        continue;
      }
      EXPECT_EQ(it->second.sheet, a.where) << a.name;
      // The manifest gives the size of the whole picture, so it is compared with the size before
      // trimming; the packed w and h may be smaller.
      EXPECT_EQ(it->second.sourceW, a.width) << a.name;
      EXPECT_EQ(it->second.sourceH, a.height) << a.name;
      continue;
    }
    fs::path p = resourcesDir() / a.name;
    // With an error code the file system calls report a missing path by their result instead of
    // throwing, which would end the test at the first one.
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0) {
      ADD_FAILURE() << a.kind << " " << a.name << " is missing or empty";
      continue;
    }
    if (a.kind == "file") {
      int w = 0, h = 0;
      EXPECT_TRUE(pngSize(p, w, h)) << a.name << " is not a PNG";
      EXPECT_EQ(w, a.width) << a.name;
      EXPECT_EQ(h, a.height) << a.name;
    }
    if (a.kind == "sound" || a.kind == "music") {
      std::string head = readFile(p).substr(0, 4);
      // An mp3 begins with an ID3 tag or directly with an audio frame, whose first eleven bits are
      // set: FF, then a byte with its top three bits on. FF FB passes because FB & E0 is E0.
      bool id3 = head.compare(0, 3, "ID3") == 0;
      bool sync = head.size() >= 2 && uint8_t(head[0]) == 0xFF && (uint8_t(head[1]) & 0xE0) == 0xE0;
      EXPECT_TRUE(id3 || sync) << a.name << " does not start like an mp3";
    }
  }
}

// The preload list of the boot layer and the sound whose name ends in a
// full-width w must resolve byte for byte.
TEST(AssetSet, PreloadedSoundsExist) {
  // The full-width letter is written as its three UTF-8 bytes, EF BD 97. A plain w in its place
  // would name a different file.
  const std::vector<std::string> preload = {"cha_tap",        "camera",          "click",
                                            "coin",           "coin_puzzle_get", "daily_stamp",
                                            "error",          "item_0",          "item_1",
                                            "item_2",         "item_3",          "pig_huru",
                                            "puzzle_end",     "puzzle_end_1",    "puzzle_item_start",
                                            "puzzle_lose",    "puzzle_lose_1",   "puzzle_matu",
                                            "puzzle_moon",    "puzzle_move",     "puzzle_ojama_0",
                                            "puzzle_piece",   "puzzle_piece_1",  "puzzle_piece_2",
                                            "puzzle_piece_3", "puzzle_piece_4",  "puzzle_piece_5",
                                            "puzzle_piece_6", "puzzle_piece_7",  "puzzle_piece_8",
                                            "puzzle_restart", "puzzle_special",  "special_10",
                                            "special_20",     "special_20_1",    "special_20_50",
                                            "special_30",     "special_50",      "special_50_\xEF\xBD\x97",
                                            "usa_tap"};
  // Guards the list itself: an entry lost or added by mistake in an edit fails here, so a real
  // change to the preload list must change this number too.
  ASSERT_EQ(preload.size(), 40u);
  for (const auto& name : preload)
    EXPECT_TRUE(fs::is_regular_file(resourcesDir() / ("se/" + name + ".mp3"))) << name;
}

// The printf ranges the code fills, as far as each reaches, all resolve.
TEST(AssetSet, EveryPrintfRangeOfTheCodeIsComplete) {
  // Both ends count: span(0, 6) gives seven values.
  auto span = [](long a, long b) {
    std::vector<long> v;
    for (long i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  // The printf ranges the game fills (pattern, values of each conversion).
  const std::vector<std::pair<std::string, std::vector<std::vector<long>>>> ranges = {
      {"bean_%02d.png", {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 63, 90, 101, 102, 103, 111, 112, 121, 122}}},
      {"piece_special_%d_i_%d.png", {{10, 11, 20, 30, 50}, span(0, 55)}},
      {"on_chain_%d.png", {span(1, 2)}},
      {"on_frozen_%d.png", {span(1, 2)}},
      {"on_jelly_%d.png", {span(1, 3)}},
      {"on_bar_%d.png", {span(0, 1)}},
      {"on_warp_%d.png", {span(0, 1)}},
      {"kira_%02d.png", {span(0, 6)}},
      {"hint_%02d.png", {span(0, 13)}},
      {"blast_%02d.png", {span(0, 5)}},
      {"out_%02d.png", {span(0, 7)}},
      {"puzzle_result_move_coin_%d.png", {span(0, 3)}},
      {"piece_move_%02d.png", {span(0, 11)}},
      {"special_%02d.png", {span(0, 14)}},
      {"break_%02d.png", {span(0, 5)}},
      {"fall_%02d.png", {span(0, 4)}},
      {"puzzle_mission_%02d.png", {{0, 1, 2, 3, 4, 5, 6, 7, 9, 90, 101, 111, 121}}},
      {"piece_special_20_ef_%02d.png", {span(0, 7)}},
      {"piece_special_ef_%d.png", {span(0, 1)}},
      {"piece_special_30_a_%d.png", {span(0, 1)}},
      {"puzzle_item_add_%d.png", {span(0, 7)}},
      {"puzzle_header_item_%d.png", {span(0, 3)}},
      {"badge_%d.png", {span(0, 2)}},
      {"puzzle_result_coin_%d.png", {span(0, 3)}},
      {"item_0_ani_%d.png", {span(0, 9)}},
      {"item_2_ani_0_%d.png", {span(0, 3)}},
      {"item_2_ani_%d.png", {span(1, 2)}},
      {"item_3_ani_%d.png", {span(0, 1)}},
      {"start_vs_%02d.png", {span(0, 10)}},
      {"start_item_%d.png", {span(4, 7)}},
      {"main_collection_usa_%02d.png", {span(0, 20)}},
      {"login_present_%d.png", {span(0, 4)}},
      {"setting_%d.png", {span(0, 5)}},
      {"main_language_bg_%d.png", {span(0, 1)}},
      {"main_review_star_%d.png", {span(0, 1)}},
      {"main_ad_video_img_%d.png", {span(0, 2)}},
      {"main_footer_pig_%d.png", {span(0, 1)}},
      {"main_footer_post_%d.png", {span(0, 1)}},
      {"window_button_%d.png", {span(0, 2)}},
      {"window_button_s_%d.png", {span(0, 1)}},
      {"piggy_body_%d.png", {span(0, 1)}},
      {"piggy_hammer_%d.png", {span(0, 1)}},
      {"map_area_%04d.png", {span(0, 12)}},  // 32 stages a page, up to 400 stages
      {"images/bg_%04d.png", {span(0, 3)}},
      {"images/bg_%04d_p.png", {span(0, 3)}},
      {"images/puzzle_start_left_cha_%02d.png", {span(0, 10)}},
      {"images/puzzle_start_left_come_%02d.png", {span(0, 10)}},
      {"images/puzzle_start_right_usa_%02d.png", {span(0, 20)}},
      {"images/puzzle_start_right_come_%02d.png", {span(0, 20)}},
      {"images/loading_help_%02d.png", {span(0, 8)}},
      {"help/help_%02d.png", {span(0, 33)}},
      {"se/puzzle_piece_%d.mp3", {span(1, 8)}},
      {"se/item_%d.mp3", {span(0, 3)}},
      {"spine/talk_usa_%02d.json", {span(0, 20)}},
      {"spine/talk_%02d.json", {span(0, 10)}},
  };
  for (const auto& [pattern, lists] : ranges) {
    // Starts with one empty combination, not with none. Each list then extends every combination
    // so far by each of its values; from an empty start the product would stay empty and the test
    // would check nothing.
    std::vector<std::vector<assetgen::Value>> combos = {{}};
    for (const auto& list : lists) {
      std::vector<std::vector<assetgen::Value>> next;
      for (const auto& c : combos)
        for (long v : list) {
          auto d = c;
          d.push_back(assetgen::Value{true, v, {}});
          next.push_back(d);
        }
      combos = next;
    }
    for (const auto& values : combos) {
      std::string name = assetgen::formatPattern(pattern, values);
      // A name may be a frame on a sheet or a file of its own, and either will do here.
      // EveryManifestAssetIsGeneratedAtItsSize checks that it is the kind the manifest asks for.
      bool found = sheetFrames().count(name) || fs::is_regular_file(resourcesDir() / name);
      EXPECT_TRUE(found) << pattern << " gives " << name << ", which is missing";
    }
  }
}

// ------------------------------------------------------------------ texts

TEST(AssetTexts, EveryKeyHasATextInAllFourLanguages) {
  auto keys = requiredTextKeys();
  // The count after the ranges are expanded. It fails when the key list is missing or a range in
  // it was not read, cases in which the loop below would pass with fewer keys. Adding a key means
  // raising it.
  ASSERT_EQ(keys.size(), 246u);
  // Holds every key found in each table, not just the required ones, for the comparison of the
  // languages at the end.
  std::map<std::string, std::set<std::string>> keySets;
  for (const auto& lang : kLanguages) {
    std::string err;
    fs::path p = resourcesDir() / ("plists/strings_" + lang + ".plist");
    PlistValue table = readPlist(p.string(), &err);
    ASSERT_EQ(table.type, PlistValue::Type::Dict) << p << ": " << err;
    EXPECT_TRUE(err.empty()) << p << ": " << err;
    for (const auto& key : keys) {
      const PlistValue* v = table.get(key);
      if (!v) {
        ADD_FAILURE() << lang << " lacks " << key;
        continue;
      }
      EXPECT_EQ(v->type, PlistValue::Type::String) << lang << " " << key;
      EXPECT_FALSE(v->text.empty()) << lang << " " << key;
    }
    for (const auto& [k, v] : table.dict) keySets[lang].insert(k);
  }
  // Catches what the required list cannot: a key outside that list which was added to one language
  // and forgotten in another.
  for (const auto& lang : kLanguages)
    EXPECT_EQ(keySets[lang], keySets["en"]) << lang << " and en differ in keys";
}

TEST(AssetTexts, StoriesAreCompleteAndNameExistingPictures) {
  // Together with intKeys this is the full set of keys a scenario entry may have. A new key must
  // be added to one of the two sets, or the test reports it as unknown.
  const std::set<std::string> stringKeys = {"balloon", "text",      "r_chara",
                                            "l_chara", "r_emotion", "l_emotion"};
  const std::set<std::string> intKeys = {"reverse", "r_shade", "l_shade"};
  // 32 episodes in 4 languages make 128 files, so each translation is checked in full and not
  // against the English one.
  for (int episode = 0; episode < 32; ++episode)
    for (const auto& lang : kLanguages) {
      char name[64];
      std::snprintf(name, sizeof name, "story/_story_%02d_%s.plist", episode, lang.c_str());
      std::string err;
      PlistValue root = readPlist((resourcesDir() / name).string(), &err);
      ASSERT_EQ(root.type, PlistValue::Type::Dict) << name << ": " << err;
      const PlistValue* title = root.get("title");
      EXPECT_TRUE(title && title->type == PlistValue::Type::String && !title->text.empty()) << name;
      const PlistValue* scenario = root.get("scenario");
      ASSERT_TRUE(scenario && scenario->type == PlistValue::Type::Array && !scenario->array.empty()) << name;
      for (const auto& entry : scenario->array) {
        ASSERT_EQ(entry.type, PlistValue::Type::Dict) << name;
        for (const auto& [key, value] : entry.dict) {
          if (stringKeys.count(key)) {
            EXPECT_EQ(value.type, PlistValue::Type::String) << name << " " << key;
            // The value of text is what is spoken; the other string keys name a file in scenario/.
            // An empty name stands for no picture and is allowed.
            if (key != "text" && !value.text.empty()) {
              EXPECT_TRUE(fs::is_regular_file(resourcesDir() / "scenario" / value.text))
                  << name << " names scenario/" << value.text;
            }
          } else if (intKeys.count(key)) {
            EXPECT_EQ(value.type, PlistValue::Type::Integer) << name << " " << key;
          } else {
            // An entry with a misspelt key would otherwise look as if it just left out an optional
            // one, since no key is required of an entry.
            ADD_FAILURE() << name << " has an unknown key " << key;
          }
        }
      }
    }
}

TEST(AssetTexts, EveryStageHasARivalWithItsPictures) {
  // Stages: the shipped level databases, and at least the 193 first clears
  // that open every episode and costume.
  int stages = 0;
  // The condition writes the next file name and then, after the comma, tests whether that file
  // exists. Counting stops at the first gap: with s0001 to s0200 and no s0201 stages is 200, even
  // if s0202 exists.
  for (char name[32]; std::snprintf(name, sizeof name, "data/s%04d.dat", stages + 1),
                      fs::is_regular_file(resourcesDir() / name);)
    ++stages;
  stages = std::max(stages, 193);
  std::string err;
  PlistValue lv = readPlist((resourcesDir() / "plists/lv.plist").string(), &err);
  ASSERT_EQ(lv.type, PlistValue::Type::Dict) << err;
  for (int stage = 1; stage <= stages; ++stage) {
    // Stages are numbered from 1 here, as are the level files, so stage 1 is l_1 and there is no
    // l_0.
    const PlistValue* v = lv.get("l_" + std::to_string(stage));
    if (!v) {
      ADD_FAILURE() << "lv.plist lacks l_" << stage;
      continue;
    }
    ASSERT_EQ(v->type, PlistValue::Type::Integer) << "l_" << stage;
    char pic[64];
    // A rival needs two pictures from two places: for rival 3, the file
    // images/puzzle_start_left_cha_03.png and the sheet frame start_vs_03.png.
    std::snprintf(pic, sizeof pic, "images/puzzle_start_left_cha_%02lld.png", v->integer);
    EXPECT_TRUE(fs::is_regular_file(resourcesDir() / pic)) << "l_" << stage << " names rival " << v->integer;
    std::snprintf(pic, sizeof pic, "start_vs_%02lld.png", v->integer);
    EXPECT_TRUE(sheetFrames().count(pic)) << "l_" << stage << " names rival " << v->integer;
  }
}

// Particle files are finite bursts whose textures are generated beside them.
TEST(AssetTexts, ParticleFilesAreFiniteAndFindTheirTextures) {
  for (const auto& a : manifest().assets) {
    if (a.kind != "particle") continue;
    std::string err;
    PlistValue p = readPlist((resourcesDir() / a.name).string(), &err);
    ASSERT_EQ(p.type, PlistValue::Type::Dict) << a.name << ": " << err;
    const PlistValue* texture = p.get("textureFileName");
    ASSERT_TRUE(texture && texture->type == PlistValue::Type::String) << a.name;
    // The texture's name is relative to the folder of the particle file, not to Resources.
    EXPECT_TRUE(fs::is_regular_file((resourcesDir() / a.name).parent_path() / texture->text))
        << texture->text;
    const PlistValue* duration = p.get("duration");
    ASSERT_TRUE(duration) << a.name;
    // A plist may store the number as an integer or as a real, and the value sits in a different
    // field for each, so the type decides which is read. 0 is accepted; a negative duration is
    // refused.
    EXPECT_GE(duration->type == PlistValue::Type::Real ? duration->real : double(duration->integer), 0.0)
        << a.name << " must end by itself";
  }
}

// ------------------------------------------------------------------ skeletons

// Each skeleton loads in the engine's runtime, shows something, finds every
// region it names, and has every animation its callers play.
TEST(AssetSkeletons, LoadWithEveryAnimationTheirCallersPlay) {
  using namespace engine::spine;
  // Counts the skeletons seen, so that a manifest without any does not pass by doing nothing.
  int checked = 0;
  // Filled in the loop for the comparison at the end. Looking up a name that is not there gives 0,
  // so if both skeletons were missing the comparison would fail as well: 0 is not greater than 0.
  std::map<std::string, float> heights;
  for (const auto& a : manifest().assets) {
    if (a.kind != "skeleton") continue;
    ++checked;
    // Cuts the five characters of \".json\": spine/talk_usa_00.json becomes spine/talk_usa_00, the
    // name its atlas shares.
    std::string base = a.name.substr(0, a.name.size() - 5);
    std::string err;
    // The atlas comes first because the skeleton parser is given it to find the regions its
    // attachments name.
    auto atlas = Atlas::parse(readFile(resourcesDir() / (base + ".atlas")), &err);
    ASSERT_TRUE(atlas) << base << ".atlas: " << err;
    int tw = 0, th = 0;
    fs::path texture = (resourcesDir() / a.name).parent_path() / atlas->texture();
    ASSERT_TRUE(pngSize(texture, tw, th)) << texture;
    // The regions are checked against the size of the real PNG, so an atlas left over from a
    // larger texture is noticed.
    for (const auto& [name, r] : atlas->regions())
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= tw && r.y + r.h <= th) << base << " region " << name;
    auto data = SkeletonData::parse(readFile(resourcesDir() / a.name), *atlas, 1.0f, &err);
    ASSERT_TRUE(data) << a.name << ": " << err;
    for (const auto& slot : data->slots())
      for (const auto& att : slot.attachments) EXPECT_TRUE(att.hasRegion) << a.name << " " << att.regionName;
    // The manifest line lists the animations that callers play, separated by commas. An animation
    // missing from that list is not checked, so the line must be kept in step with the callers.
    std::istringstream anims(a.param("anims"));
    for (std::string name; std::getline(anims, name, ',');)
      EXPECT_TRUE(data->findAnimation(name)) << a.name << " lacks " << name;
    Skeleton sk(data);
    // The box is measured after the world transforms are worked out and with no animation applied,
    // so it shows the figure in its starting pose.
    sk.updateWorldTransform();
    EXPECT_FALSE(sk.boundingBox().empty()) << a.name;
    heights[a.name] = sk.boundingBox().height;
  }
  EXPECT_GT(checked, 0);
  // costume 15's tap area sits twice as high: it is the taller figure
  EXPECT_GT(heights["spine/talk_usa_15.json"], heights["spine/talk_usa_00.json"] * 1.1);
}

// Every rival a stage names has its skeleton.
TEST(AssetSkeletons, EveryRivalOfTheStageTableHasOne) {
  std::string err;
  PlistValue lv = readPlist((resourcesDir() / "plists/lv.plist").string(), &err);
  ASSERT_EQ(lv.type, PlistValue::Type::Dict) << err;
  // Many stages can share a rival; the set leaves one check for each.
  std::set<long long> rivals;
  for (const auto& [k, v] : lv.dict) rivals.insert(v.integer);
  for (long long r : rivals) {
    char name[64];
    std::snprintf(name, sizeof name, "spine/talk_%02lld.json", r);
    // Asks the manifest and not the disk. That the file was really generated is covered by
    // EveryManifestAssetIsGeneratedAtItsSize.
    EXPECT_TRUE(manifest().find(name)) << name;
  }
}

// ------------------------------------------------------------------ names used by the code

namespace {

// A printf pattern as a regular expression over asset names.
std::regex patternRegex(const std::string& pattern) {
  // Turns %d into an optional minus and digits, and %s into one or more characters: bean_%02d.png
  // becomes bean_-?[0-9]+\.png. The width is skipped and not enforced, so bean_3.png would match
  // too. Any other use of % stays as plain text.
  std::string re;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%') {
      size_t j = i + 1;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
      if (j < pattern.size() && pattern[j] == 'd') {
        re += "-?[0-9]+";
        // Leaves i on the conversion letter; the loop's own step then moves past it.
        i = j;
        continue;
      }
      if (j < pattern.size() && pattern[j] == 's') {
        re += ".+";
        i = j;
        continue;
      }
    }
    // Without the backslash the dot before the extension would stand for any character, and
    // brackets or a plus in a name would change the expression.
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  return std::regex(re);
}

// True when some manifest asset fits the name as it stands in the code. One match is enough: a
// pattern that resolves may still lack some of its numbers, which is the business of
// EveryPrintfRangeOfTheCodeIsComplete.
bool resolves(const std::string& literal) {
  // A skeleton's atlas is written next to its JSON, under the same name.
  const std::string atlas = ".atlas";
  // Calls itself once, with spine/talk_sheep.atlas turned into spine/talk_sheep.json, which no
  // longer ends in .atlas. The name must be longer than the suffix, so a bare \".atlas\" is not
  // rewritten.
  if (literal.size() > atlas.size() &&
      literal.compare(literal.size() - atlas.size(), atlas.size(), atlas) == 0)
    return resolves(literal.substr(0, literal.size() - atlas.size()) + ".json");
  // The code may add the folder itself ("scenario/" + name), so try the
  // folders of the asset layout too.
  static const std::vector<std::string> folders = {"",       "images/",    "help/",     "scenario/",
                                                   "se/",    "bgm/",       "fonts/",    "plists/",
                                                   "story/", "particles/", "spsheets/", "spine/"};
  // Built once before the loops, since compiling an expression costs far more than trying it on a
  // name.
  std::regex re = patternRegex(literal);
  for (const auto& folder : folders) {
    for (const auto& a : manifest().assets) {
      // Takes the assets that lie under this folder and matches what is left of their names: under
      // story/, _story_%02d_%s.plist fits story/_story_00_en.plist. The empty folder lets full
      // paths and sheet frames through.
      if (a.name.size() < folder.size() || a.name.compare(0, folder.size(), folder) != 0) continue;
      if (std::regex_match(a.name.substr(folder.size()), re)) return true;
    }
  }
  return false;
}

// The tests folder is not among the roots, so the deliberately wrong names in this test, such as
// bean_%02d.jpg, are not scanned.
std::vector<fs::path> codeFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"Classes", "proj.linux", "proj.android/app/jni"}) {
    fs::path root = sourceDir() / dir;
    std::error_code ec;
    // A root that does not exist is passed over, so a checkout without one of the platforms can
    // still be tested.
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      auto ext = e.path().extension().string();
      if (ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc") files.push_back(e.path());
    }
  }
  return files;
}

}  // namespace

TEST(AssetCode, NamesResolveAgainstTheManifest) {
  // Tries the matcher itself before it is put to use. The names that must not resolve matter most:
  // a matcher that accepted everything would make the scan below pass whatever the code names.
  EXPECT_TRUE(resolves("bean_%02d.png"));
  EXPECT_TRUE(resolves("_story_%02d_%s.plist"));
  EXPECT_FALSE(resolves("bean_%02d.jpg"));
  EXPECT_TRUE(resolves("spine/talk_sheep.atlas"));
  EXPECT_FALSE(resolves("spine/talk_goat.atlas"));
  // Finds string literals that end in an asset extension and captures what is between the quotes,
  // with escapes as written. The scan works on raw text, so quoted names in comments are found as
  // well, while a name put together from pieces is seen only in part.
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*\.(?:png|mp3|plist|ttf|ttc|json|atlas))")re");
  for (const auto& file : codeFiles()) {
    std::string text = readFile(file);
    // The iterator refers to text and does not copy it, so text must stay alive and unchanged
    // until the loop ends.
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = (*it)[1];
      // bare suffixes and folder-only pieces are joined at run time
      if (name.empty() || name[0] == '.' || name.find('/') == name.size() - 1) continue;
      if (name.rfind('/', 0) == 0 || name.find("://") != std::string::npos) continue;  // absolute or URL
      if (name.find_first_of("<>") != std::string::npos) continue;  // a placeholder in a comment
      EXPECT_TRUE(resolves(name)) << file.filename() << " names " << name;
    }
  }
}

TEST(AssetCode, TextKeysLookedUpExistInTheTables) {
  std::string err;
  // The English table stands for all four, because EveryKeyHasATextInAllFourLanguages demands the
  // same keys in each.
  PlistValue en = readPlist((resourcesDir() / "plists/strings_en.plist").string(), &err);
  ASSERT_EQ(en.type, PlistValue::Type::Dict) << err;
  // Sees a key only where it is written as a literal in the first argument; a key passed in a
  // variable escapes this check.
  const std::regex call(R"re((?:getString|getTLabel)\(\s*"([^"]+)")re");
  for (const auto& file : codeFiles()) {
    std::string text = readFile(file);
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      std::string key = (*it)[1];
      // A key with a conversion is filled at run time, so it passes when at least one key of the
      // table fits. For \"name_%d\", name_0 alone would do; whole ranges are the task of
      // text-keys.txt.
      if (key.find('%') != std::string::npos) {
        std::regex re = patternRegex(key);
        bool any = false;
        for (const auto& [k, v] : en.dict) any = any || std::regex_match(k, re);
        EXPECT_TRUE(any) << file.filename() << " looks up " << key;
      } else {
        EXPECT_TRUE(en.get(key)) << file.filename() << " looks up " << key;
      }
    }
  }
}
