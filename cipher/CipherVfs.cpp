// The VFS shim that puts the page cipher under SQLite, and sqlite3_key.
//
// Main database files and their rollback journals are wrapped; every other
// file (temp databases, statement journals) goes straight to the system VFS.
// A journal finds the key of its database through the registry below, keyed
// by the database file name pointer that SQLite hands to both opens.

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "PageCipher.h"

namespace kambri::cipher {
namespace {

// What a database connection knows about its main file's encryption.
struct Codec {
  bool keyed = false;
  Key key{};
  int pageSize = 0;  // page size on disk, 0 while unknown
  Page1Mode mode = Page1Mode::HeaderPlain;

  void clearKey() {
    OPENSSL_cleanse(key.data(), key.size());
    keyed = false;
    pageSize = 0;
  }
  ~Codec() { OPENSSL_cleanse(key.data(), key.size()); }
};

enum class Kind { Main, Journal };

// Where the last page record of a journal stands, for one direction.
struct JournalTrack {
  sqlite3_int64 pgnoOffset = -1;  // offset of the last 4-byte page number
  std::uint32_t pgno = 0;
  sqlite3_int64 imageEnd = -1;  // end of the last page image (its checksum follows)

  void onFourBytes(sqlite3_int64 off, const std::uint8_t* b) {
    if (off == imageEnd) {  // the record's checksum
      imageEnd = -1;
      pgnoOffset = -1;
      return;
    }
    pgnoOffset = off;
    pgno = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
  }
  bool isImage(sqlite3_int64 off, int amt) const {
    return pgno != 0 && off == pgnoOffset + 4 && amt >= 512 && amt <= 65536 && (amt & (amt - 1)) == 0;
  }
};

struct FileState {
  Kind kind = Kind::Main;
  std::shared_ptr<Codec> codec;
  const char* registeredName = nullptr;
  JournalTrack writes;
  JournalTrack reads;
  std::vector<std::uint8_t> raw;
  std::vector<std::uint8_t> plain;
};

struct CipherFile {
  sqlite3_file base;
  sqlite3_file* real;
  FileState* state;
};

constexpr int kRealOffset = (sizeof(CipherFile) + 15) & ~15;

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
CipherFile* asCipher(sqlite3_file* f) { return reinterpret_cast<CipherFile*>(f); }

// ---------------------------------------------------------------------------
// Registry: database file name -> codec, for journals opened later.

std::mutex gRegistryMutex;
std::unordered_map<const char*, std::weak_ptr<Codec>>& registry() {
  static auto* map = new std::unordered_map<const char*, std::weak_ptr<Codec>>();
  return *map;
}

void registerCodec(const char* name, const std::shared_ptr<Codec>& codec) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  registry()[name] = codec;
}

void unregisterCodec(const char* name) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  registry().erase(name);
}

std::shared_ptr<Codec> findCodec(const char* name) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.lock();
}

// ---------------------------------------------------------------------------
// Main database file.

bool isPageSize(int n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// Reads the first bytes of the file and learns its page size and page-1
// mode under the key. Returns SQLITE_OK and sets `matches`; SQLITE_IOERR_SHORT_READ
// when the file is too short to tell (a new or empty file).
int probeMain(CipherFile* cf, bool& matches) {
  Codec& c = *cf->state->codec;
  std::uint8_t first[32];
  int rc = cf->real->pMethods->xRead(cf->real, first, 32, 0);
  if (rc != SQLITE_OK) return rc;
  Page1Probe probe = probePage1(c.key, first);
  matches = probe.matches;
  if (probe.matches) {
    c.pageSize = probe.pageSize;
    c.mode = probe.mode;
  }
  return SQLITE_OK;
}

int mainRead(CipherFile* cf, void* out, int amt, sqlite3_int64 off) {
  FileState& st = *cf->state;
  Codec& c = *st.codec;
  if (!c.keyed) return cf->real->pMethods->xRead(cf->real, out, amt, off);

  // Page 1 is looked at afresh on every read that touches it: another
  // connection may have rewritten the file since.
  if (c.pageSize == 0 || off < c.pageSize) {
    bool matches = false;
    int rc = probeMain(cf, matches);
    if (rc == SQLITE_IOERR_SHORT_READ) return cf->real->pMethods->xRead(cf->real, out, amt, off);
    if (rc != SQLITE_OK) return rc;
    if (!matches) {
      // Not ours under this key: hand back the raw bytes with the magic
      // cleared, so SQLite reports "file is not a database" and writes nothing.
      rc = cf->real->pMethods->xRead(cf->real, out, amt, off);
      if (off < 16) std::memset(out, 0, static_cast<size_t>(std::min<sqlite3_int64>(16 - off, amt)));
      return rc;
    }
  }

  const int size = c.pageSize;
  st.raw.resize(size);
  st.plain.resize(size);
  auto* dst = static_cast<std::uint8_t*>(out);
  sqlite3_int64 pos = off;
  const sqlite3_int64 end = off + amt;
  while (pos < end) {
    sqlite3_int64 page = pos / size;
    sqlite3_int64 pageStart = page * size;
    int inPage = static_cast<int>(pos - pageStart);
    int n = static_cast<int>(std::min<sqlite3_int64>(end - pos, size - inPage));
    int rc = cf->real->pMethods->xRead(cf->real, st.raw.data(), size, pageStart);
    if (rc == SQLITE_IOERR_SHORT_READ) {
      // Past the end of the file (or a torn tail): SQLite expects zeros.
      std::memset(dst + (pos - off), 0, static_cast<size_t>(end - pos));
      return SQLITE_IOERR_SHORT_READ;
    }
    if (rc != SQLITE_OK) return rc;
    std::uint32_t pgno = static_cast<std::uint32_t>(page + 1);
    decryptPage(c.key, pgno, st.raw.data(), st.plain.data(), size);
    std::memcpy(dst + (pos - off), st.plain.data() + inPage, n);
    pos += n;
  }
  return SQLITE_OK;
}

int mainWrite(CipherFile* cf, const void* in, int amt, sqlite3_int64 off) {
  FileState& st = *cf->state;
  Codec& c = *st.codec;
  if (!c.keyed) return cf->real->pMethods->xWrite(cf->real, in, amt, off);
  // The pager writes whole pages only; anything else would reach the disk in clear.
  if (!isPageSize(amt) || off % amt != 0) return SQLITE_IOERR_WRITE;
  std::uint32_t pgno = static_cast<std::uint32_t>(off / amt + 1);
  st.raw.resize(amt);
  if (!encryptPage(c.key, pgno, static_cast<const std::uint8_t*>(in), st.raw.data(), amt))
    return SQLITE_IOERR_WRITE;
  int rc = cf->real->pMethods->xWrite(cf->real, st.raw.data(), amt, off);
  if (rc == SQLITE_OK) {
    c.pageSize = amt;
    if (pgno == 1) c.mode = Page1Mode::HeaderPlain;
  }
  return rc;
}

// ---------------------------------------------------------------------------
// Rollback journal: records are a 4-byte page number, the page image and a
// 4-byte checksum. Only the image is encrypted, as that page is in the main
// file; the checksum stays over the plain image, as SQLite computes it.

int journalRead(CipherFile* cf, void* out, int amt, sqlite3_int64 off) {
  FileState& st = *cf->state;
  int rc = cf->real->pMethods->xRead(cf->real, out, amt, off);
  if (!st.codec || !st.codec->keyed) return rc;
  if (rc != SQLITE_OK) {
    st.reads = {};
    return rc;
  }
  auto* b = static_cast<std::uint8_t*>(out);
  if (amt == 4) {
    st.reads.onFourBytes(off, b);
  } else if (st.reads.isImage(off, amt)) {
    st.plain.resize(amt);
    decryptPage(st.codec->key, st.reads.pgno, b, st.plain.data(), amt);
    std::memcpy(b, st.plain.data(), amt);
    st.reads.imageEnd = off + amt;
    st.reads.pgnoOffset = -1;
  }
  return rc;
}

int journalWrite(CipherFile* cf, const void* in, int amt, sqlite3_int64 off) {
  FileState& st = *cf->state;
  if (!st.codec || !st.codec->keyed) return cf->real->pMethods->xWrite(cf->real, in, amt, off);
  auto* b = static_cast<const std::uint8_t*>(in);
  if (amt == 4) {
    st.writes.onFourBytes(off, b);
  } else if (st.writes.isImage(off, amt)) {
    st.raw.resize(amt);
    if (!encryptPage(st.codec->key, st.writes.pgno, b, st.raw.data(), amt)) return SQLITE_IOERR_WRITE;
    int rc = cf->real->pMethods->xWrite(cf->real, st.raw.data(), amt, off);
    st.writes.imageEnd = off + amt;
    st.writes.pgnoOffset = -1;
    return rc;
  }
  return cf->real->pMethods->xWrite(cf->real, in, amt, off);
}

// ---------------------------------------------------------------------------
// io methods

int xClose(sqlite3_file* f) {
  CipherFile* cf = asCipher(f);
  int rc = SQLITE_OK;
  if (cf->real->pMethods) rc = cf->real->pMethods->xClose(cf->real);
  if (cf->state) {
    if (cf->state->registeredName) unregisterCodec(cf->state->registeredName);
    delete cf->state;
    cf->state = nullptr;
  }
  f->pMethods = nullptr;
  return rc;
}

int xRead(sqlite3_file* f, void* out, int amt, sqlite3_int64 off) {
  CipherFile* cf = asCipher(f);
  return cf->state->kind == Kind::Main ? mainRead(cf, out, amt, off) : journalRead(cf, out, amt, off);
}

int xWrite(sqlite3_file* f, const void* in, int amt, sqlite3_int64 off) {
  CipherFile* cf = asCipher(f);
  return cf->state->kind == Kind::Main ? mainWrite(cf, in, amt, off) : journalWrite(cf, in, amt, off);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  CipherFile* cf = asCipher(f);
  if (cf->state->kind == Kind::Main && size == 0 && cf->state->codec) cf->state->codec->pageSize = 0;
  if (cf->state->kind == Kind::Journal) {
    cf->state->reads = {};
    cf->state->writes = {};
  }
  return cf->real->pMethods->xTruncate(cf->real, size);
}

int xSync(sqlite3_file* f, int flags) { return asCipher(f)->real->pMethods->xSync(asCipher(f)->real, flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return asCipher(f)->real->pMethods->xFileSize(asCipher(f)->real, size);
}
int xLock(sqlite3_file* f, int level) { return asCipher(f)->real->pMethods->xLock(asCipher(f)->real, level); }
int xUnlock(sqlite3_file* f, int level) {
  return asCipher(f)->real->pMethods->xUnlock(asCipher(f)->real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return asCipher(f)->real->pMethods->xCheckReservedLock(asCipher(f)->real, out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
  CipherFile* cf = asCipher(f);
  const bool keyed = cf->state->codec && cf->state->codec->keyed;
  if (op == SQLITE_FCNTL_MMAP_SIZE) {
    // Mapped reads would hand SQLite the ciphertext: never map.
    if (arg) *static_cast<sqlite3_int64*>(arg) = 0;
    return SQLITE_OK;
  }
  if (op == SQLITE_FCNTL_PRAGMA && keyed && cf->state->kind == Kind::Main) {
    char** azArg = static_cast<char**>(arg);
    if (azArg[1] && sqlite3_stricmp(azArg[1], "journal_mode") == 0 && azArg[2] &&
        sqlite3_stricmp(azArg[2], "wal") == 0) {
      azArg[0] = sqlite3_mprintf("an encrypted database keeps its rollback journal (no WAL)");
      return SQLITE_ERROR;
    }
  }
  return cf->real->pMethods->xFileControl(cf->real, op, arg);
}

int xSectorSize(sqlite3_file* f) { return asCipher(f)->real->pMethods->xSectorSize(asCipher(f)->real); }
int xDeviceCharacteristics(sqlite3_file* f) {
  return asCipher(f)->real->pMethods->xDeviceCharacteristics(asCipher(f)->real);
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pp) {
  CipherFile* cf = asCipher(f);
  if (cf->state->codec && cf->state->codec->keyed) return SQLITE_IOERR_SHMMAP;
  if (cf->real->pMethods->iVersion < 2 || !cf->real->pMethods->xShmMap) return SQLITE_IOERR_SHMMAP;
  return cf->real->pMethods->xShmMap(cf->real, region, size, extend, pp);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  CipherFile* cf = asCipher(f);
  return cf->real->pMethods->xShmLock(cf->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
  CipherFile* cf = asCipher(f);
  cf->real->pMethods->xShmBarrier(cf->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
  CipherFile* cf = asCipher(f);
  if (cf->real->pMethods->iVersion < 2 || !cf->real->pMethods->xShmUnmap) return SQLITE_OK;
  return cf->real->pMethods->xShmUnmap(cf->real, deleteFlag);
}
int xFetch(sqlite3_file*, sqlite3_int64, int, void** pp) {
  *pp = nullptr;  // no mapping: SQLite falls back to xRead
  return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods gMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// ---------------------------------------------------------------------------
// VFS methods

int vOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_vfs* real = realVfs(vfs);
  const bool mainDb = flags & SQLITE_OPEN_MAIN_DB;
  const bool journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
  std::shared_ptr<Codec> codec;
  if (mainDb) {
    codec = std::make_shared<Codec>();
  } else if ((journal || (flags & SQLITE_OPEN_WAL)) && name) {
    codec = findCodec(sqlite3_filename_database(name));
  }
  if ((flags & SQLITE_OPEN_WAL) && codec && codec->keyed) return SQLITE_CANTOPEN;
  if (!codec || (!mainDb && !journal)) {
    // Not ours to transform: the system VFS owns this file outright.
    return real->xOpen(real, name, f, flags, outFlags);
  }

  CipherFile* cf = asCipher(f);
  std::memset(cf, 0, sizeof(CipherFile));
  cf->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
  std::memset(cf->real, 0, real->szOsFile);
  int rc = real->xOpen(real, name, cf->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (cf->real->pMethods) cf->real->pMethods->xClose(cf->real);
    return rc;
  }
  auto* st = new FileState();
  st->kind = mainDb ? Kind::Main : Kind::Journal;
  st->codec = std::move(codec);
  if (mainDb && name) {
    st->registeredName = name;
    registerCodec(name, st->codec);
  }
  cf->state = st;
  f->pMethods = &gMethods;
  return SQLITE_OK;
}

int vDelete(sqlite3_vfs* v, const char* name, int syncDir) {
  return realVfs(v)->xDelete(realVfs(v), name, syncDir);
}
int vAccess(sqlite3_vfs* v, const char* name, int flags, int* out) {
  return realVfs(v)->xAccess(realVfs(v), name, flags, out);
}
int vFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
  return realVfs(v)->xFullPathname(realVfs(v), name, n, out);
}
void* vDlOpen(sqlite3_vfs* v, const char* name) { return realVfs(v)->xDlOpen(realVfs(v), name); }
void vDlError(sqlite3_vfs* v, int n, char* msg) { realVfs(v)->xDlError(realVfs(v), n, msg); }
void (*vDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) {
  return realVfs(v)->xDlSym(realVfs(v), h, sym);
}
void vDlClose(sqlite3_vfs* v, void* h) { realVfs(v)->xDlClose(realVfs(v), h); }
int vRandomness(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xRandomness(realVfs(v), n, out); }
int vSleep(sqlite3_vfs* v, int us) { return realVfs(v)->xSleep(realVfs(v), us); }
int vCurrentTime(sqlite3_vfs* v, double* out) { return realVfs(v)->xCurrentTime(realVfs(v), out); }
int vGetLastError(sqlite3_vfs* v, int n, char* out) {
  return realVfs(v)->xGetLastError ? realVfs(v)->xGetLastError(realVfs(v), n, out) : 0;
}
int vCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
  return realVfs(v)->xCurrentTimeInt64(realVfs(v), out);
}
int vSetSystemCall(sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr p) {
  return realVfs(v)->xSetSystemCall(realVfs(v), name, p);
}
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs* v, const char* name) {
  return realVfs(v)->xGetSystemCall(realVfs(v), name);
}
const char* vNextSystemCall(sqlite3_vfs* v, const char* name) {
  return realVfs(v)->xNextSystemCall(realVfs(v), name);
}

bool doRegister() {
  if (sqlite3_initialize() != SQLITE_OK) return false;
  if (sqlite3_vfs_find(kVfsName)) return true;
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  if (!real || real->iVersion < 3) return false;
  static sqlite3_vfs vfs;
  vfs = sqlite3_vfs{};
  vfs.iVersion = 3;
  vfs.szOsFile = kRealOffset + real->szOsFile;
  vfs.mxPathname = real->mxPathname;
  vfs.zName = kVfsName;
  vfs.pAppData = real;
  vfs.xOpen = vOpen;
  vfs.xDelete = vDelete;
  vfs.xAccess = vAccess;
  vfs.xFullPathname = vFullPathname;
  vfs.xDlOpen = vDlOpen;
  vfs.xDlError = vDlError;
  vfs.xDlSym = vDlSym;
  vfs.xDlClose = vDlClose;
  vfs.xRandomness = vRandomness;
  vfs.xSleep = vSleep;
  vfs.xCurrentTime = vCurrentTime;
  vfs.xGetLastError = vGetLastError;
  vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
  vfs.xSetSystemCall = vSetSystemCall;
  vfs.xGetSystemCall = vGetSystemCall;
  vfs.xNextSystemCall = vNextSystemCall;
  return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

// Registered while the program loads, before any database can be opened.
const bool gRegistered = registerCipherVfs();

}  // namespace

bool registerCipherVfs() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = doRegister(); });
  return ok;
}

}  // namespace kambri::cipher

extern "C" int sqlite3_key_v2(sqlite3* db, const char* zDbName, const void* pKey, int nKey) {
  using namespace kambri::cipher;
  if (!db) return SQLITE_MISUSE;
  if (!pKey) return SQLITE_ERROR;
  (void)gRegistered;
  sqlite3_file* f = nullptr;
  const char* schema = zDbName ? zDbName : "main";
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
      f->pMethods != &gMethods) {
    return SQLITE_ERROR;
  }
  FileState* st = asCipher(f)->state;
  if (!st || st->kind != Kind::Main || !st->codec) return SQLITE_ERROR;
  std::size_t n = nKey < 0 ? std::strlen(static_cast<const char*>(pKey)) : static_cast<std::size_t>(nKey);
  if (n == 0) {
    st->codec->clearKey();
    return SQLITE_OK;
  }
  st->codec->key = deriveKey(pKey, n);
  st->codec->keyed = true;
  st->codec->pageSize = 0;
  // Freed pages are overwritten, as the original library does for keyed databases.
  char* pragma = sqlite3_mprintf("PRAGMA \"%w\".secure_delete=ON", schema);
  if (pragma) sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
  sqlite3_free(pragma);
  return SQLITE_OK;
}

extern "C" int sqlite3_key(sqlite3* db, const void* pKey, int nKey) {
  return sqlite3_key_v2(db, "main", pKey, nKey);
}
