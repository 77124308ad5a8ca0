#pragma once
// Files: where packaged assets are found, where the game may write, and
// whole-file reads and writes.
//
// Packaged assets are found through an ordered list of search paths. By
// default the list is: the folders named in <PREFIX>_ASSET_PATHS (colon
// separated, so a developer can lay other assets over the built ones), then
// the build tree's generated Resources/, then the authored Resources/ of the
// source tree. `addSearchPath` appends; repeated appends are allowed.
//
// The writable folder always ends in '/', so file names are appended
// directly. It is the per-user data folder ($XDG_DATA_HOME/<folder>/ or
// ~/.local/share/<folder>/) unless <PREFIX>_DATA_DIR or `setWritablePath`
// (the launcher's --data-dir) says otherwise. It is created on first use.
// The prefix and the folder are the application's (AppIdentity).
//
// Paths are UTF-8 byte strings. A relative name is looked up through the
// search paths; an absolute one is used as it stands. Reads of missing files
// give empty results and never throw. Writes go to a temporary file in the
// same folder that is renamed over the target, so a crash leaves either the
// old file or the new one, never half of one.
//
// Thread-safe: HTTP workers and the engine thread may both use it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Value.h"

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();

  // --- Search paths -------------------------------------------------------

  std::vector<std::string> getSearchPaths() const;
  // Replaces the list (each entry gets a trailing '/').
  void setSearchPaths(const std::vector<std::string>& paths);
  // Appends one path at the end of the list.
  void addSearchPath(const std::string& path);
  // Back to the default list described above (tests use it for isolation).
  void resetSearchPaths();

  // The full path of an existing file: an absolute path that exists as it
  // stands, else the first search path holding `filename`. "" when none does.
  std::string fullPathForFilename(const std::string& filename) const;

  // --- Writable folder ----------------------------------------------------

  // Always ends in '/'.
  std::string getWritablePath() const;
  // Empty restores the default. The folder is created if missing.
  void setWritablePath(const std::string& path);

  // --- Queries ------------------------------------------------------------

  // A regular file at `path` (absolute) or reachable through the search paths.
  bool isFileExist(const std::string& path) const;
  bool isDirectoryExist(const std::string& path) const;
  bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
  // The file name's extension in lower case with its dot (".png"), or "" when it has none.
  static std::string getFileExtension(const std::string& path);
  // Size in bytes, or -1 when the file is not found.
  long long getFileSize(const std::string& path) const;

  // --- Whole-file reads (empty on a missing or unreadable file) -----------

  Bytes getDataFromFile(const std::string& path) const;
  std::string getStringFromFile(const std::string& path) const;

  // Property lists through the search paths (see PropertyList.h).
  ValueMap getValueMapFromFile(const std::string& path) const;
  ValueVector getValueVectorFromFile(const std::string& path) const;
  bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);
  bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath);

  // --- Changes (absolute paths; false plus a log line on failure) ---------

  // Replaces the file atomically (temporary file + rename) and syncs it.
  bool writeDataToFile(const Bytes& data, const std::string& fullPath);
  bool writeStringToFile(const std::string& data, const std::string& fullPath);
  // Removing a file that does not exist is a failure.
  bool removeFile(const std::string& fullPath);
  // Copies bytes; `from` may be a packaged name. Atomic like writeDataToFile.
  bool copyFile(const std::string& from, const std::string& toFullPath);
  bool renameFile(const std::string& fromFullPath, const std::string& toFullPath);
  // Creates the folder and any missing parents.
  bool createDirectory(const std::string& fullPath);
  bool removeDirectory(const std::string& fullPath);

  // Entry names of a folder as the C library lists them (including "." and
  // ".."), in file-system order. A relative folder is looked up through the
  // search paths. Empty when the folder cannot be found or opened.
  std::vector<std::string> listDirectory(const std::string& path) const;

  // Test hook: called after the temporary file is complete and before the
  // rename. Returning false abandons the write as a crash at that moment
  // would (the target keeps its old contents). Pass nullptr to remove it.
  void setBeforeRenameHookForTests(std::function<bool(const std::string& tempPath)> hook);

 private:
  FileUtils();
  std::vector<std::string> defaultSearchPaths() const;
  std::string defaultWritablePath() const;
  std::string resolve(const std::string& filename) const;
  bool writeAtomically(const void* data, size_t size, const std::string& fullPath);

  mutable std::mutex mutex_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  std::function<bool(const std::string&)> beforeRename_;
};

// Property-list files; `path` is a full path (getValueMapFromFile resolves
// names). A missing, malformed or wrongly shaped file gives an empty result
// and one log line.
ValueMap readPropertyListMap(const std::string& path);
ValueVector readPropertyListVector(const std::string& path);
// Atomic write. False plus a log line on failure.
bool writePropertyList(const Value& root, const std::string& fullPath);

}  // namespace engine
