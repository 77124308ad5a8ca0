// What the boot loading spends on the four sprite sheets' pictures.
//
//   BM_DecodeSheet/i          one sheet's PNG bytes to RGBA (libpng, straight
//                             into the bitmap)
//   BM_DecodeSheetViaSurface/i  the same through SDL_image and a surface
//                             conversion, for comparison
//   BM_LoadBootSheets/0       the four read and decoded one after another,
//                             no GL (the textures keep their pixels)
//   BM_LoadBootSheets/1       the four at once (TextureCache::addImages), no GL
//   BM_LoadBootSheets/2       the four at once into GL textures (offscreen;
//                             on a software rasteriser the upload is a copy)

#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/InitLoading.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLContext.h"

namespace {

std::vector<std::string> sheetPictures() {
  std::vector<std::string> out;
  for (const char* base : InitLoading::LOAD_IMAGE) out.push_back(std::string(base) + ".png");
  return out;
}

engine::Bytes sheetBytes(size_t i) {
  return engine::FileUtils::getInstance().getDataFromFile(sheetPictures().at(i));
}

void BM_DecodeSheet(benchmark::State& state) {
  engine::Bytes data = sheetBytes(static_cast<size_t>(state.range(0)));
  if (data.empty()) return state.SkipWithError("sheet not found (build the resources target)");
  for (auto _ : state) benchmark::DoNotOptimize(engine::Bitmap::decode(data.data(), data.size()));
}
BENCHMARK(BM_DecodeSheet)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_DecodeSheetViaSurface(benchmark::State& state) {
  engine::Bytes data = sheetBytes(static_cast<size_t>(state.range(0)));
  if (data.empty()) return state.SkipWithError("sheet not found (build the resources target)");
  for (auto _ : state) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    engine::Bitmap out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(out.at(0, y),
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DecodeSheetViaSurface)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadBootSheets(benchmark::State& state) {
  const std::vector<std::string> pictures = sheetPictures();
  engine::TextureCache& cache = engine::TextureCache::getInstance();
  std::unique_ptr<engine::gl::GLContext> context;
  if (state.range(0) == 2) {
    context = engine::gl::GLContext::createOffscreen(16, 16, engine::gl::ContextAttributes{});
    if (!context) return state.SkipWithError("no offscreen GL");
  }
  for (auto _ : state) {
    size_t loaded = 0;
    if (state.range(0) >= 1) {
      loaded = cache.addImages(pictures);
    } else {
      for (const std::string& p : pictures) loaded += cache.addImage(p) != nullptr;
    }
    if (loaded != pictures.size()) return state.SkipWithError("sheet not found (build the resources target)");
    cache.removeAllTextures();
    engine::AutoreleasePool::current().clear();
  }
}
BENCHMARK(BM_LoadBootSheets)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
