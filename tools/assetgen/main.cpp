// assetgen: makes the game's pictures, sprite sheets, sounds and copied fonts
// from the asset manifest.
//
//   assetgen <manifest> <out-dir> [--contact <dir>] [--only pictures|sounds|fonts|skeletons]
//
// Everything is written below <out-dir> under the names the game uses.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Art.h"
#include "Manifest.h"
#include "Sheets.h"
#include "Skeleton.h"
#include "Synth.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Runs fn(i) for i in [0, n) over every core.
template <typename Fn>
void parallelFor(size_t n, Fn fn) {
  // Workers draw indexes from this shared counter, so each index goes to one worker and a slow
  // item does not hold up the others. fn runs on several threads at once and must lock what it
  // shares; an exception leaving it would end the program.
  std::atomic<size_t> next{0};
  // hardware_concurrency() may return 0 when the count is unknown; without max() no thread would
  // start and no work would be done.
  unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < workers; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < n;) fn(i);
    });
  // The threads hold next and fn by reference, so they must end before this returns; after the
  // join the caller can read their results without a lock.
  for (auto& t : pool) t.join();
}

// The caller owns the returned surface and must destroy it, also when *ok is false.
cairo_surface_t* render(const Asset& a, bool* ok) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a.width, a.height);
  cairo_t* cr = cairo_create(s);
  *ok = drawAsset(cr, a);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// The error code is dropped; a directory that could not be made shows up when the file in it is
// opened.
void ensureParent(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
}

int makePictures(const Manifest& m, const fs::path& out, const fs::path& contact) {
  std::vector<const Asset*> work;
  for (const auto& a : m.assets)
    if (a.kind == "frame" || a.kind == "file") work.push_back(&a);
  // One slot per item, so the workers write without a lock. An item without a size leaves its slot
  // null, and the loops below skip it.
  std::vector<cairo_surface_t*> images(work.size(), nullptr);
  std::atomic<int> failures{0};
  std::mutex logMutex;
  parallelFor(work.size(), [&](size_t i) {
    const Asset& a = *work[i];
    if (a.width <= 0 || a.height <= 0) {
      std::lock_guard lock(logMutex);
      std::fprintf(stderr, "assetgen: %s has no size\n", a.name.c_str());
      ++failures;
      return;
    }
    bool ok = false;
    images[i] = render(a, &ok);
    if (!ok) {
      std::lock_guard lock(logMutex);
      std::fprintf(stderr, "assetgen: line %d: unknown shape '%s' for %s\n", a.line, a.shape.c_str(),
                   a.name.c_str());
      ++failures;
      return;
    }
    if (a.kind == "file") {
      fs::path p = out / a.name;
      ensureParent(p);
      if (cairo_surface_write_to_png(images[i], p.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
        ++failures;
      }
    }
  });
  // Frames are grouped on one thread after the drawing, in manifest order, so thread timing has no
  // influence on what the packer gets.
  std::map<std::string, std::vector<PackedFrame>> sheets;
  for (size_t i = 0; i < work.size(); ++i)
    if (work[i]->kind == "frame" && images[i])
      sheets[work[i]->where].emplace_back(work[i]->name, images[i], work[i]->width, work[i]->height);
  fs::create_directories(out / "spsheets");
  if (!contact.empty()) fs::create_directories(contact);
  std::vector<std::string> names;
  for (auto& [sheet, frames] : sheets) names.push_back(sheet);
  parallelFor(names.size(), [&](size_t i) {
    // The names came from this map, so [] finds existing entries and inserts nothing; an insertion
    // here would change the map under the other workers.
    auto& frames = sheets[names[i]];
    for (auto& f : frames) trimFrame(f);
    const int width = 2048;
    int height = packFrames(frames, width, 2);
    std::string err;
    if (height < 0 || height > 4096) {
      std::lock_guard lock(logMutex);
      std::fprintf(stderr, "assetgen: sheet %s does not fit in %dx4096\n", names[i].c_str(), width);
      ++failures;
      return;
    }
    if (!writeSheet((out / "spsheets").string(), names[i], frames, width, height, &err)) {
      std::lock_guard lock(logMutex);
      std::fprintf(stderr, "assetgen: %s\n", err.c_str());
      ++failures;
    }
  });
  if (!contact.empty())
    for (auto& name : names)
      writeContactSheet((contact / (name + ".png")).string(), "spsheets/" + name, sheets[name]);
  // Released last, because the frames were built from these surfaces and the contact sheets still
  // use the frames.
  for (auto* s : images)
    if (s) cairo_surface_destroy(s);
  return failures;
}

int copyFonts(const Manifest& m, const fs::path& out) {
  int failures = 0;
  for (const auto& a : m.assets) {
    if (a.kind != "font" || a.shape != "copy") continue;
    fs::path dst = out / a.name;
    ensureParent(dst);
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, so one missing font does not stop
    // the rest; overwrite_existing lets a second run replace its earlier output.
    fs::copy_file(a.param("src"), dst, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", a.param("src").c_str(), dst.c_str(),
                   ec.message().c_str());
      ++failures;
    }
  }
  return failures;
}

int makeSounds(const Manifest& m, const fs::path& out) {
  std::vector<const Asset*> work;
  for (const auto& a : m.assets)
    if (a.kind == "sound" || a.kind == "music") work.push_back(&a);
  std::atomic<int> failures{0};
  // Each call has its own generator, sample buffer and encoder; of the synthesizer's data the
  // workers share only the recipe table.
  parallelFor(work.size(), [&](size_t i) {
    fs::path p = out / work[i]->name;
    ensureParent(p);
    std::string err;
    if (!synthesizeToMp3(*work[i], p.string(), &err)) {
      std::fprintf(stderr, "assetgen: %s: %s\n", work[i]->name.c_str(), err.c_str());
      ++failures;
    }
  });
  return failures;
}

int makeSkeletons(const Manifest& m, const fs::path& out) {
  std::vector<const Asset*> work;
  for (const auto& a : m.assets)
    if (a.kind == "skeleton") work.push_back(&a);
  std::atomic<int> failures{0};
  std::mutex logMutex;
  parallelFor(work.size(), [&](size_t i) {
    fs::path p = out / work[i]->name;
    ensureParent(p);
    std::string err;
    if (!writeSkeleton(*work[i], out.string(), &err)) {
      std::lock_guard lock(logMutex);
      std::fprintf(stderr, "assetgen: %s: %s\n", work[i]->name.c_str(), err.c_str());
      ++failures;
    }
  });
  return failures;
}

}  // namespace

// Returns 0 when all went well, 1 when the manifest or some asset failed and 2 for wrong
// arguments.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: assetgen <manifest> <out-dir> [--contact <dir>] [--only pictures|sounds|fonts|skeletons]\n");
    return 2;
  }
  fs::path manifestPath = argv[1], out = argv[2], contact;
  std::string only;
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--contact")
      contact = argv[i + 1];
    else if (flag == "--only")
      only = argv[i + 1];
    else {
      std::fprintf(stderr, "assetgen: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  Manifest m = loadManifest(manifestPath.string());
  for (const auto& e : m.errors) std::fprintf(stderr, "assetgen: %s: %s\n", manifestPath.c_str(), e.c_str());
  // A manifest with errors stops the run before anything is written.
  if (!m.errors.empty()) return 1;
  int failures = 0;
  // Each group runs even if an earlier one had failures; the sum decides the exit code.
  if (only.empty() || only == "pictures") failures += makePictures(m, out, contact);
  if (only.empty() || only == "fonts") failures += copyFonts(m, out);
  if (only.empty() || only == "sounds") failures += makeSounds(m, out);
  if (only.empty() || only == "skeletons") failures += makeSkeletons(m, out);
  // The contact sheets' labels fill cairo's and fontconfig's caches; empty
  // them so that leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  // Comes after cairo's reset, which lets go of the fontconfig objects that cairo still holds.
  FcFini();
  if (failures) {
    std::fprintf(stderr, "assetgen: %d asset(s) failed\n", failures);
    return 1;
  }
  return 0;
}
