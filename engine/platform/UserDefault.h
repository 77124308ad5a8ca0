#pragma once
// Small persistent settings by key: the sound switches and similar.
//
//   auto& ud = engine::UserDefault::getInstance();
//   if (ud.getIntegerForKey("keybgm", 1) == 1) ...
//   ud.setIntegerForKey("keybgm", 0);
//   ud.flush();
//
// Values live in memory and are written to "UserDefault.plist" in the
// writable folder by `flush` (atomically) and when the instance is
// destroyed. The file is read on first use; a missing or damaged file
// starts empty (with a log line) and is replaced by the next flush.
// Engine thread only.

#include <string>

#include "engine/base/Value.h"

namespace engine {

class UserDefault {
 public:
  static UserDefault& getInstance();
  // Flushes and drops the instance; the next getInstance reads the file
  // again, as after a restart (also after the writable folder changed).
  static void destroyInstance();

  // Getters give `defaultValue` when the key is missing; a stored value of
  // another type is converted (see Value).
  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  void deleteValueForKey(const std::string& key);

  // Writes the values now. False (and a log line) when the write failed;
  // the values stay in memory and the next flush tries again.
  bool flush();

  // The file the values are kept in.
  std::string getFilePath() const { return path_; }

 private:
  UserDefault();
  ~UserDefault();
  void set(const std::string& key, Value v);

  std::string path_;
  ValueMap values_;
  bool dirty_ = false;
};

}  // namespace engine
