// Loading skeleton files through the search paths.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SkeletonFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/spine/SkeletonLoader.h"

namespace engine::spine {
namespace {

namespace fs = std::filesystem;

// Writes the fixture files into a temporary folder, makes that folder the search path and loads
// skeletons by relative name. The skeleton cache is emptied before and after each test, because
// the tests reuse the same names and a cached entry could otherwise answer instead of the files on
// disk.
class SpineLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("kambri_spine_" + std::to_string(::getpid()));
    fs::create_directories(dir / "spine");
    write("spine/fixture.json", testing::kSkeletonJson);
    write("spine/fixture.atlas", testing::kAtlasPlist);
    write("spine/fixture.png", "not really a picture");
    write("spine/broken.json", "{ \"bones\": ");
    FileUtils::getInstance().setSearchPaths({dir.string()});
    clearSkeletonCache();
  }
  void TearDown() override {
    FileUtils::getInstance().resetSearchPaths();
    clearSkeletonCache();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // follows.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  fs::path dir;
};

TEST_F(SpineLoader, FindsFilesAndThePictureBesideTheAtlas) {
  LoadedSkeleton a = loadSkeleton("spine/fixture.json", "spine/fixture.atlas", 0.5f);
  ASSERT_TRUE(a.data);
  // The atlas says just "fixture.png"; the folder comes from where the atlas was found.
  EXPECT_EQ(a.texturePath, (dir / "spine/fixture.png").string());
  EXPECT_FLOAT_EQ(a.data->bones()[1].x, 5);
  // The same files at the same scale share one parsed skeleton; another scale does not.
  EXPECT_EQ(loadSkeleton("spine/fixture.json", "spine/fixture.atlas", 0.5f).data, a.data);
  EXPECT_NE(loadSkeleton("spine/fixture.json", "spine/fixture.atlas", 1.0f).data, a.data);
}

TEST_F(SpineLoader, MissingOrBrokenFilesGiveNothing) {
  struct Case {
    const char* json;
    const char* atlas;
  };
  // The last pair hands a JSON file to the atlas parser.
  for (Case c :
       {Case{"spine/none.json", "spine/fixture.atlas"}, Case{"spine/fixture.json", "spine/none.atlas"},
        Case{"spine/broken.json", "spine/fixture.atlas"}, Case{"spine/fixture.json", "spine/broken.json"}}) {
    EXPECT_EQ(loadSkeleton(c.json, c.atlas, 1.0f).data, nullptr) << c.json << " " << c.atlas;
  }
}

}  // namespace
}  // namespace engine::spine
