// A small reader of XML property lists for the asset checks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct PlistValue {
  enum class Type { None, String, Integer, Real, Bool, Dict, Array } type = Type::None;
  std::string text;
  long long integer = 0;
  double real = 0;
  std::map<std::string, PlistValue> dict;
  std::vector<PlistValue> array;

  const PlistValue* get(const std::string& key) const;
};

// Reads a plist file; `error` says why when the result's type is None.
PlistValue readPlist(const std::string& path, std::string* error);
