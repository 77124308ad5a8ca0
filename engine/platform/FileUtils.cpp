/*
 * Finds, reads and writes whole files for the engine, and loads and stores property lists on top
 * of that. Lookups of relative names go through one resolver that walks the search paths in order,
 * and the reads build on it. Writes of file contents end in a single routine that fills a
 * temporary file, syncs it and renames it over the target. One mutex guards the search paths, the
 * writable folder and the test hook; it is held just long enough to copy or replace them, so disk
 * access happens outside it.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

// An empty path stays empty. Adding a slash to it would turn it into "/", the root of the file
// system.
std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// stat follows symbolic links, so a link to a regular file counts as one, while folders and
// devices do not.
bool statRegular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool statDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder that holds `path`: "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. A call interrupted by a signal is repeated; any other error ends the attempt with errno
// still set for the caller's log line.
bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  // Built on the first call, which is when the environment is read for the default paths. The
  // language makes this initialization happen once even when several threads arrive together.
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() : searchPaths_(defaultSearchPaths()), writablePath_(defaultWritablePath()) {}

// --- Search paths ---------------------------------------------------------

std::vector<std::string> FileUtils::defaultSearchPaths() const {
  std::vector<std::string> paths;
  if (const char* env = appIdentity().getenv("ASSET_PATHS")) {
    std::string list = env;
    size_t start = 0;
    // "a::b" yields "a/" and "b/": empty entries are skipped because end equals start. When no
    // colon is left, end is the list's size, so start moves past it and the loop stops.
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) paths.push_back(withSlash(list.substr(start, end - start)));
      start = end + 1;
    }
  }
#ifdef KAMBRI_GENERATED_RESOURCES_DIR
  paths.push_back(withSlash(KAMBRI_GENERATED_RESOURCES_DIR));
#endif
#ifdef KAMBRI_SOURCE_RESOURCES_DIR
  paths.push_back(withSlash(KAMBRI_SOURCE_RESOURCES_DIR));
#endif
  return paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.clear();
  for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.push_back(withSlash(path));
}

void FileUtils::resetSearchPaths() {
  // Built before the lock is taken, so that the environment is not read while other threads wait.
  auto defaults = defaultSearchPaths();
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_ = std::move(defaults);
}

// Shared lookup behind the queries and reads. An empty result means "not found", so callers test
// for that instead of handling an error. Only regular files match; a folder of the same name is
// passed over and the search goes on.
std::string FileUtils::resolve(const std::string& filename) const {
  if (filename.empty()) return {};
  if (isAbsolutePath(filename)) return statRegular(filename) ? filename : std::string();
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Working on a copy lets the stat calls below run without the lock, and a concurrent change to
    // the list cannot disturb the loop.
    paths = searchPaths_;
  }
  for (const auto& dir : paths) {
    // Plain concatenation works because the entries were stored with a trailing '/'. The first hit
    // wins, so earlier paths hide later ones.
    std::string candidate = dir + filename;
    if (statRegular(candidate)) return candidate;
  }
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename); }

// --- Writable folder ------------------------------------------------------

std::string FileUtils::defaultWritablePath() const {
  const AppIdentity& app = appIdentity();
  // The application's own variable wins, then XDG_DATA_HOME, then HOME, with /tmp as the last
  // resort.
  if (const char* env = app.getenv("DATA_DIR"); env && *env) return withSlash(env);
  const std::string folder = withSlash(app.dataFolder);
  // Only an absolute XDG_DATA_HOME is accepted; a relative one falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return withSlash(xdg) + folder;
  if (const char* home = std::getenv("HOME"); home && *home)
    return withSlash(home) + ".local/share/" + folder;
  return "/tmp/" + folder;
}

std::string FileUtils::getWritablePath() const {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    path = writablePath_;
  }
  // Checked on each call, so a folder deleted while the program runs is made again. If that fails,
  // the path is still returned and the failure shows up in the log and in later writes.
  if (!statDirectory(path)) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) logTag("files", "cannot create the writable folder %s: %s", path.c_str(), ec.message().c_str());
  }
  return path;
}

void FileUtils::setWritablePath(const std::string& path) {
  // Computed before the lock is taken. Nothing is created here; getWritablePath makes the folder
  // when it is next asked for.
  std::string chosen = path.empty() ? defaultWritablePath() : withSlash(path);
  std::lock_guard<std::mutex> lock(mutex_);
  writablePath_ = std::move(chosen);
}

// --- Queries --------------------------------------------------------------

std::string FileUtils::getFileExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder name, so "/a.b/file" has no extension. Only
  // the last dot counts: "x.tar.GZ" gives ".gz".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool FileUtils::isFileExist(const std::string& path) const { return !resolve(path).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
  if (path.empty()) return false;
  if (isAbsolutePath(path)) return statDirectory(path);
  for (const auto& dir : getSearchPaths())
    if (statDirectory(dir + path)) return true;
  return false;
}

long long FileUtils::getFileSize(const std::string& path) const {
  std::string full = resolve(path);
  struct stat st;
  // The second stat can still fail when the file disappears after resolve found it; that also
  // gives -1.
  if (full.empty() || ::stat(full.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

// --- Reads ----------------------------------------------------------------

Bytes FileUtils::getDataFromFile(const std::string& path) const {
  std::string full = resolve(path);
  if (full.empty()) return {};
  Bytes data;
  FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) {
    logTag("files", "cannot open %s: %s", full.c_str(), std::strerror(errno));
    return {};
  }
  unsigned char buf[64 * 1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  // fread returns 0 both at the end of the file and on an error, and only ferror tells them apart.
  // It has to be asked before fclose ends the stream's life.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    logTag("files", "read error on %s", full.c_str());
    // Bytes read before the error are dropped, so a caller never mistakes part of a file for the
    // whole.
    return {};
  }
  return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
  return stringFromBytes(getDataFromFile(path));
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
  std::string full = resolve(path);
  if (full.empty()) {
    // Logged here with the name the caller used, since there is no resolved path to report.
    logTag("files", "property list not found: %s", path.c_str());
    return {};
  }
  return readPropertyListMap(full);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& path) const {
  std::string full = resolve(path);
  if (full.empty()) {
    logTag("files", "property list not found: %s", path.c_str());
    return {};
  }
  return readPropertyListVector(full);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
  return writeStringToFile(propertyListText(Value(map)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) {
  return writeStringToFile(propertyListText(Value(vector)), fullPath);
}

// --- Changes --------------------------------------------------------------

void FileUtils::setBeforeRenameHookForTests(std::function<bool(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  beforeRename_ = std::move(hook);
}

// Each failure before the rename removes the temporary file and leaves the target as it was. The
// order matters: write, sync, close, hook, rename, then sync the folder.
bool FileUtils::writeAtomically(const void* data, size_t size, const std::string& fullPath) {
  if (fullPath.empty() || fullPath.back() == '/') {
    logTag("files", "cannot write to \"%s\": not a file path", fullPath.c_str());
    return false;
  }
  // The temporary file sits beside the target because rename cannot move a file between file
  // systems.
  std::string temp = fullPath + ".tmp-XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable buffer with a terminating NUL.
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    logTag("files", "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  temp = pattern.data();
  // mkstemp makes the file private; give it the usual permissions.
  ::fchmod(fd, 0644);

  // The contents must reach the disk before the rename; otherwise a crash could leave the new name
  // pointing at missing data.
  bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
  // Saved because close may overwrite errno.
  int savedErrno = errno;
  // close stands first in the expression so that the descriptor is released even when the write
  // has failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    logTag("files", "cannot write %s: %s", fullPath.c_str(), std::strerror(savedErrno));
    ::unlink(temp.c_str());
    return false;
  }

  std::function<bool(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied so that the hook runs without the lock. The mutex is not recursive, and a hook that
    // called back into this object would otherwise deadlock.
    hook = beforeRename_;
  }
  if (hook && !hook(temp)) {
    ::unlink(temp.c_str());
    return false;
  }

  if (::rename(temp.c_str(), fullPath.c_str()) != 0) {
    logTag("files", "cannot replace %s: %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dirfd = ::open(parentOf(fullPath).c_str(), O_RDONLY | O_DIRECTORY);
  // By this point the target is already replaced, so a folder that cannot be opened skips the sync
  // and the write still counts as done.
  if (dirfd >= 0) {
    ::fsync(dirfd);
    ::close(dirfd);
  }
  return true;
}

bool FileUtils::writeDataToFile(const Bytes& data, const std::string& fullPath) {
  return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
  return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) {
  if (::unlink(fullPath.c_str()) != 0) {
    // A missing file returns false like other failures but is not logged.
    if (errno != ENOENT) logTag("files", "cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

bool FileUtils::copyFile(const std::string& from, const std::string& toFullPath) {
  std::string source = resolve(from);
  if (source.empty()) {
    logTag("files", "cannot copy %s: not found", from.c_str());
    return false;
  }
  Bytes data = getDataFromFile(source);
  // An empty result may mean an empty file or a failed read. The size decides: only a source of 0
  // bytes goes on to be copied as an empty file.
  if (data.empty() && getFileSize(source) != 0) return false;
  return writeDataToFile(data, toFullPath);
}

// Both paths are used as given, without the search paths. An existing target file is replaced, and
// a move to another file system fails.
bool FileUtils::renameFile(const std::string& fromFullPath, const std::string& toFullPath) {
  if (::rename(fromFullPath.c_str(), toFullPath.c_str()) != 0) {
    logTag("files", "cannot rename %s: %s", fromFullPath.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

bool FileUtils::createDirectory(const std::string& fullPath) {
  std::error_code ec;
  // A folder that already exists is no error here, so repeated calls succeed.
  std::filesystem::create_directories(fullPath, ec);
  if (ec || !statDirectory(fullPath)) {
    logTag("files", "cannot create folder %s: %s", fullPath.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::removeDirectory(const std::string& fullPath) {
  std::error_code ec;
  // Deletes the whole tree. A folder that does not exist is not an error for remove_all, so this
  // returns true where removeFile would return false.
  std::filesystem::remove_all(fullPath, ec);
  if (ec) {
    logTag("files", "cannot remove folder %s: %s", fullPath.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

std::vector<std::string> FileUtils::listDirectory(const std::string& path) const {
  // A relative folder is one of the packaged ones, never one under the
  // process's current folder.
  std::string dir = isAbsolutePath(path) ? path : std::string();
  if (dir.empty()) {
    for (const auto& base : getSearchPaths()) {
      if (statDirectory(base + path)) {
        // Only the first search path with this folder is listed; entries from later ones are not
        // merged in.
        dir = base + path;
        break;
      }
    }
  }
  std::vector<std::string> names;
  if (dir.empty()) return names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (struct dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

namespace {

// The root value of the file at `path`, or null (logged) when the file is
// missing, malformed or holds another kind of root.
Value readRoot(const std::string& path, Value::Type type, const char* element) {
  if (!FileUtils::getInstance().isFileExist(path)) {
    logTag("plist", "property list not found: %s", path.c_str());
    return {};
  }
  Value v = parsePropertyList(FileUtils::getInstance().getStringFromFile(path), path);
  // The parser has already logged the reason, so no second line is written.
  if (v.isNull()) return {};
  if (v.getType() != type) {
    logTag("plist", "%s holds no %s at its root", path.c_str(), element);
    return {};
  }
  return v;
}

}  // namespace

ValueMap readPropertyListMap(const std::string& path) {
  Value v = readRoot(path, Value::Type::MAP, "<dict>");
  // Null covers each failure in readRoot; past this point the value is known to be a map.
  if (v.isNull()) return {};
  return std::move(v.asValueMap());
}

ValueVector readPropertyListVector(const std::string& path) {
  Value v = readRoot(path, Value::Type::VECTOR, "<array>");
  if (v.isNull()) return {};
  return std::move(v.asValueVector());
}

bool writePropertyList(const Value& root, const std::string& fullPath) {
  return FileUtils::getInstance().writeStringToFile(propertyListText(root), fullPath);
}

}  // namespace engine
