/*
 * Maps resolved image paths to shared textures and loads the ones that are absent when asked for.
 * A single load goes through the key, the map lookup, the file read, decoding and keep. A batch
 * load reads its files on the calling thread, then has workers decode them and post messages
 * through a queue which that same thread drains. Workers never touch textures_ or make GL calls,
 * so the map needs no lock.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/gl/GLContext.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

// An empty path gives an empty key, which both loaders refuse, so no entry is stored under it. A
// name that does not resolve becomes its own key, and the file read is still tried with it.
std::string TextureCache::keyFor(const std::string& path) const {
  if (path.empty()) return "";
  std::string full = FileUtils::getInstance().fullPathForFilename(path);
  return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  std::string key = keyFor(path);
  if (key.empty()) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  Bytes data = FileUtils::getInstance().getDataFromFile(key);
  if (data.empty()) {
    log("texture: \"%s\" not found", path.c_str());
    return nullptr;
  }
  return keep(path, key, decodeImage(data));
}

// The map takes its reference before the upload. Nothing is stored when no texture can be made, so
// textures_ holds no null entries.
Texture2D* TextureCache::keep(const std::string& path, const std::string& key, Bitmap picture) {
  Texture2D* texture = Texture2D::createWithBitmap(std::move(picture), key);
  if (!texture) {
    log("texture: \"%s\" is not a PNG or JPEG picture", path.c_str());
    return nullptr;
  }
  textures_[key] = texture;
  texture->upload();
  return texture;
}

size_t TextureCache::addImages(const std::vector<std::string>& paths) {
  struct Job {
    // Points into the caller's vector, which outlives the jobs: the workers are joined before
    // addImages returns.
    const std::string* path;
    std::string key;
    Bytes data;
    RefPtr<Texture2D> streamed;
  };
  std::vector<Job> jobs;
  for (const std::string& path : paths) {
    std::string key = keyFor(path);
    if (key.empty() || textures_.count(key)) continue;
    // Two names can resolve to one file. textures_ cannot catch that yet, as nothing is stored
    // until decoding, so without this check the file would be decoded twice.
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; })) continue;
    Bytes data = FileUtils::getInstance().getDataFromFile(key);
    if (data.empty()) {
      log("texture: \"%s\" not found", path.c_str());
      continue;
    }
    jobs.push_back({&path, std::move(key), std::move(data), nullptr});
  }

  // What the workers hand to this thread. With a GL context a PNG comes in
  // bands that go straight to its texture, so no picture is ever whole in
  // memory; without one (or for a JPEG) the whole picture comes at once.
  struct Message {
    enum Kind { START, BAND, END, WHOLE } kind;
    size_t job;
    int a = 0, b = 0;  // START: width, height; BAND: first row, rows; END: ok
    std::vector<uint8_t> pixels;
    Bitmap picture;
  };
  constexpr int kBandRows = 32;
  // Counts bands of all jobs together: 4 bands of 32 rows leave at most 128 rows waiting. A worker
  // with one more band sleeps in post until the engine thread takes one; the other kinds of
  // message never wait.
  constexpr size_t kMaxQueuedBands = 4;
  std::mutex mutex;
  std::condition_variable ready, room;
  std::deque<Message> queue;
  size_t queuedBands = 0;
  size_t next = 0;
  bool streaming = gl::GLContext::current() != nullptr;
  auto post = [&](Message m) {
    std::unique_lock<std::mutex> lock(mutex);
    if (m.kind == Message::BAND) {
      room.wait(lock, [&] { return queuedBands < kMaxQueuedBands; });
      ++queuedBands;
    }
    queue.push_back(std::move(m));
    ready.notify_one();
  };
  auto work = [&] {
    for (;;) {
      size_t i;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (next == jobs.size()) return;
        i = next++;
      }
      const Bytes& data = jobs[i].data;
      try {
        if (streaming && Bitmap::isPng(data.data(), data.size())) {
          bool ok = Bitmap::decodePngBands(
              data.data(), data.size(), kBandRows,
              [&](int w, int h) {
                post({Message::START, i, w, h, {}, {}});
                return true;
              },
              [&](int y, int rows, std::vector<uint8_t> pixels) {
                post({Message::BAND, i, y, rows, std::move(pixels), {}});
              });
          post({Message::END, i, ok ? 1 : 0, 0, {}, {}});
        } else {
          post({Message::WHOLE, i, 0, 0, {}, decodeImage(data)});
        }
      } catch (const std::bad_alloc&) {
        log("texture: no memory to decode \"%s\"", jobs[i].path->c_str());
        // The draining loop counts one END or WHOLE per job, so a failed job must still post its
        // END or the loop would wait forever.
        post({Message::END, i, 0, 0, {}, {}});
      }
    }
  };
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1. On 8
  // cores, 3 jobs start 3 threads and 20 jobs start 8.
  size_t wanted = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
  try {
    while (workers.size() < wanted) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads, or none: this thread decodes what is left.
  }
  if (workers.empty()) {
    streaming = false;  // nobody would take the bands while this thread decodes
    work();
  }

  // Textures are made, filled and kept here, on the engine thread.
  for (size_t finished = 0; finished < jobs.size();) {
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return !queue.empty(); });
    Message m = std::move(queue.front());
    queue.pop_front();
    if (m.kind == Message::BAND) {
      --queuedBands;
      room.notify_all();
    }
    // Unlocked before the GL work, so workers can go on posting while rows are uploaded.
    lock.unlock();
    Job& job = jobs[m.job];
    switch (m.kind) {
      case Message::START:
        job.streamed = Texture2D::createStreamed(m.a, m.b, job.key);
        break;
      case Message::BAND:
        if (job.streamed) job.streamed->uploadRows(m.a, m.b, m.pixels.data());
        break;
      case Message::END:
        // A streamed texture enters the map only after its last band; one whose decoding failed is
        // let go below without having been visible to lookups.
        if (m.a && job.streamed) {
          textures_[job.key] = job.streamed;
        } else {
          log("texture: \"%s\" is not a PNG or JPEG picture", job.path->c_str());
        }
        job.streamed = nullptr;
        ++finished;
        break;
      case Message::WHOLE:
        keep(*job.path, job.key, std::move(m.picture));
        ++finished;
        break;
    }
  }
  for (std::thread& t : workers) t.join();

  // Counts names, not textures: a path listed twice counts twice, and one that was cached before
  // the call counts too.
  return static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& path) {
    std::string key = keyFor(path);
    return !key.empty() && textures_.count(key) > 0;
  }));
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  auto it = textures_.find(keyFor(path));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) { textures_.erase(keyFor(path)); }

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      // Erasing invalidates the iterator, so the search has to end here.
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
