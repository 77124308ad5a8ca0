// A child process for the kill tests: does one thing to the stores of a
// data folder the way the game does it, and can stop itself with SIGKILL
// right before its Nth change to a file.
//
//   save_kill_child first-start DIR KILL        a first start on DIR
//   save_kill_child save DIR KILL GEN           a full save: all 148 pairs set to GEN
//   save_kill_child churn DIR 0 GEN             full saves GEN, GEN+1, ... until killed
//   save_kill_child level-save DIR KILL GEN     the level editor saves level 1: GEN turns,
//                                               every warp to cell GEN
//
// A file change is any write, truncation, removal or creation of a file by
// SQLite; they are counted only while the step under test runs, and
// "changes=N" is printed at its end. KILL 0 never kills. "ready" is printed
// right before the step starts.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/FrameManager.h"
#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

int gChanges = 0;
int gKillBefore = 0;
bool gArmed = false;

void beforeChange() {
  if (!gArmed) return;
  if (++gChanges == gKillBefore) raise(SIGKILL);
}

using OpenFn = int (*)(const char*, int, int);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Fn = ssize_t (*)(int, const void*, size_t, off64_t);
using TruncateFn = int (*)(int, off_t);
using UnlinkFn = int (*)(const char*);

OpenFn realOpen;
WriteFn realWrite;
PwriteFn realPwrite;
Pwrite64Fn realPwrite64;
TruncateFn realTruncate;
UnlinkFn realUnlink;

int countedOpen(const char* path, int flags, int mode) {
  if ((flags & O_CREAT) && access(path, F_OK) != 0) beforeChange();
  return realOpen(path, flags, mode);
}
ssize_t countedWrite(int fd, const void* data, size_t n) {
  beforeChange();
  return realWrite(fd, data, n);
}
ssize_t countedPwrite(int fd, const void* data, size_t n, off_t at) {
  beforeChange();
  return realPwrite(fd, data, n, at);
}
ssize_t countedPwrite64(int fd, const void* data, size_t n, off64_t at) {
  beforeChange();
  return realPwrite64(fd, data, n, at);
}
int countedTruncate(int fd, off_t size) {
  beforeChange();
  return realTruncate(fd, size);
}
int countedUnlink(const char* path) {
  beforeChange();
  return realUnlink(path);
}

// SQLite's Unix layer lets its system calls be replaced; the cipher's VFS
// passes the request through to it.
template <typename Fn>
void hook(sqlite3_vfs* vfs, const char* name, Fn* real, Fn counted) {
  *real = reinterpret_cast<Fn>(vfs->xGetSystemCall(vfs, name));
  if (*real) vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(counted));
}

void hookFileChanges() {
  sqlite3_initialize();
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  hook(vfs, "open", &realOpen, countedOpen);
  hook(vfs, "write", &realWrite, countedWrite);
  hook(vfs, "pwrite", &realPwrite, countedPwrite);
  hook(vfs, "pwrite64", &realPwrite64, countedPwrite64);
  hook(vfs, "ftruncate", &realTruncate, countedTruncate);
  hook(vfs, "unlink", &realUnlink, countedUnlink);
}

void startStep() {
  std::printf("ready\n");
  std::fflush(stdout);
  gArmed = true;
}

void endStep() {
  gArmed = false;
  std::printf("changes=%d\n", gChanges);
  std::fflush(stdout);
}

// Every pair of the save order, each holding `generation`.
std::vector<keyValue> generationPairs(DataManager* store, int generation) {
  std::vector<keyValue> pairs = store->getSaveData();
  for (keyValue& pair : pairs) pair.value = std::to_string(generation);
  return pairs;
}

DataManager* playingStore() {
  DataManager* store = DataManager::getInstance();
  while (!store->getTutorialEndFlg()) store->incTutorialState();
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s first-start|save|churn|level-save DIR KILL [GEN]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  std::string dir = argv[2];
  if (dir.back() != '/') dir += '/';
  gKillBefore = std::atoi(argv[3]);
  const int generation = argc > 4 ? std::atoi(argv[4]) : 0;

  engine::setLogSink([](const std::string&, const std::string&) {});
  engine::FileUtils::getInstance().setWritablePath(dir);
  engine::FileUtils::getInstance().setSearchPaths({dir});
  engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
  hookFileChanges();

  if (mode == "first-start") {
    startStep();
    DataManager::getInstance();
    endStep();
  } else if (mode == "save") {
    DataManager* store = playingStore();
    std::vector<keyValue> pairs = generationPairs(store, generation);
    startStep();
    store->save(pairs);
    endStep();
  } else if (mode == "churn") {
    DataManager* store = playingStore();
    startStep();
    for (int g = generation;; ++g) store->save(generationPairs(store, g));
  } else if (mode == "level-save") {
    FrameManager* frames = FrameManager::getInstance();
    frames->setMaxTurn(generation);
    for (int cell = 0; cell < FrameManager::kCells; ++cell) frames->setWarp(cell, generation);
    startStep();
    frames->save(1);
    endStep();
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  return 0;
}
