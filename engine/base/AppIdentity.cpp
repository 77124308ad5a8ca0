/*
 * Keeps one identity for the whole process, created with default fields on first use and replaced
 * as a whole by setAppIdentity.
 */
#include "engine/base/AppIdentity.h"

#include <cstdlib>

namespace engine {

namespace {

AppIdentity& current() {
  static AppIdentity identity;
  return identity;
}

}  // namespace

const char* AppIdentity::getenv(const std::string& name) const {
  if (environmentPrefix.empty()) return nullptr;
  return std::getenv(variable(name).c_str());
}

std::string AppIdentity::variable(const std::string& name) const { return environmentPrefix + "_" + name; }

void setAppIdentity(AppIdentity identity) { current() = std::move(identity); }

// The reference stays valid, but shows new contents after a later setAppIdentity.
const AppIdentity& appIdentity() { return current(); }

}  // namespace engine
