// Every generated sound decodes through SDL_mixer, the library the game
// plays them with, and has a sensible length and level.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "Manifest.h"

namespace fs = std::filesystem;

namespace {

class SoundDecode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its audio driver during SDL_Init, so the variable has to be set first; the 1
    // replaces a value already in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ready = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    Mix_Init(MIX_INIT_MP3);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static inline bool ready = false;
};

}  // namespace

TEST_F(SoundDecode, EverySoundAndTuneDecodesWithALengthThatFitsItsUse) {
  ASSERT_TRUE(ready) << SDL_GetError();
  const char* src = std::getenv("KAMBRI_SOURCE_DIR");
  const char* bin = std::getenv("KAMBRI_BINARY_DIR");
  ASSERT_TRUE(src && bin);
  auto m = assetgen::loadManifest((fs::path(src) / "Resources/assets/manifest.txt").string());
  int checked = 0;
  for (const auto& a : m.assets) {
    if (a.kind != "sound" && a.kind != "music") continue;
    ++checked;
    fs::path p = fs::path(bin) / "Resources" / a.name;
    Mix_Chunk* chunk = Mix_LoadWAV(p.c_str());
    ASSERT_TRUE(chunk) << a.name << ": " << Mix_GetError();
    // alen counts bytes: 44100 frames of 2 channels with 2 bytes each make 176400 a second, so
    // 88200 bytes are 0.5 s. The figures must match the Mix_OpenAudio call, as SDL_mixer converts
    // each chunk to the opened format.
    const double seconds = chunk->alen / (44100.0 * 2 * 2);
    int peak = 0;
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    // Widening to int before abs lets -32768 become 32768, which then fails the clipping limit
    // below.
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    Mix_FreeChunk(chunk);
    EXPECT_GT(peak, 3000) << a.name << " is nearly silent";
    EXPECT_LT(peak, 32767) << a.name << " clips";
    bool loops = a.param("loop") == "1";
    if (a.kind == "music" && loops) {
      EXPECT_GE(seconds, 8.0) << a.name << " loops too soon";
      EXPECT_LE(seconds, 40.0) << a.name;
    } else {
      EXPECT_GE(seconds, 0.05) << a.name;
      EXPECT_LE(seconds, a.kind == "music" ? 6.0 : 3.0) << a.name << " is long for a cue";
    }
  }
  // Keeps an empty or cut-down manifest from passing with hardly anything checked.
  EXPECT_GT(checked, 40);
}
