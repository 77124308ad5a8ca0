/*
 * Keeps settings in a map that is loaded from a property list when the singleton is created and
 * written back as a whole by flush. Setters go through set, which marks the map dirty; getters
 * read the map alone and never touch the file.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

UserDefault* g_instance = nullptr;

}  // namespace

UserDefault& UserDefault::getInstance() {
  if (!g_instance) g_instance = new UserDefault();
  return *g_instance;
}

void UserDefault::destroyInstance() {
  // The destructor saves pending changes to the path fixed at construction, so after a change of
  // writable folder the old file is written and the next instance reads from the new place.
  delete g_instance;
  g_instance = nullptr;
}

UserDefault::UserDefault() : path_(FileUtils::getInstance().getWritablePath() + "UserDefault.plist") {
  auto& files = FileUtils::getInstance();
  if (files.isFileExist(path_)) {
    Value root = parsePropertyList(files.getStringFromFile(path_), path_);
    // Text that fails to parse comes back null, and a root other than a dictionary is turned down
    // the same way; values_ then stays empty.
    if (root.getType() == Value::Type::MAP)
      values_ = std::move(root.asValueMap());
    else
      logTag("defaults", "%s is unreadable; starting with no settings", path_.c_str());
  }
}

UserDefault::~UserDefault() {
  if (dirty_) flush();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asBool();
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asDouble();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.asString();
}

void UserDefault::set(const std::string& key, Value v) {
  values_[key] = std::move(v);
  dirty_ = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
// Held as a double, the type a real element reads back as, so the stored type is the same before
// and after a reload.
void UserDefault::setFloatForKey(const std::string& key, float value) {
  set(key, Value(static_cast<double>(value)));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  set(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void UserDefault::deleteValueForKey(const std::string& key) {
  // Removing a missing key leaves dirty_ as it was, so it causes no write.
  if (values_.erase(key)) dirty_ = true;
}

bool UserDefault::flush() {
  if (!writePropertyList(Value(values_), path_)) {
    logTag("defaults", "settings not saved to %s", path_.c_str());
    return false;
  }
  // Cleared only once the write succeeds, so after a failure pending changes stay marked and the
  // destructor tries again.
  dirty_ = false;
  return true;
}

}  // namespace engine
