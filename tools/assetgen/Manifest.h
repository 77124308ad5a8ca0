// The asset manifest: every file and sprite frame the game names, one line
// each, with the printf patterns the code uses and the values that fill them.
//
// Line format (fields split by whitespace; a field starting with '#' starts a
// comment):
//   <kind> <where> <pattern> <values> <size> <shape> [key=value ...]
// kind    frame | file | sound | music | font | text | story | plist | particle | skeleton
// where   the sheet of a frame ("main0".."main3"), "-" otherwise
// pattern the name as the code writes it, with printf conversions (%d, %02d,
//         %04d, %s); "\s" stands for a space
// values  "-" for none, else one list per conversion separated by ';'
//         each list is comma-separated numbers, ranges "a-b" or words
// size    "WxH" in pixels, or "-"
// shape   the drawing (or synthesis) routine that makes the asset
// key=value parameters for the routine; values may not contain spaces
//         (write "_" for a space where a description needs one)
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

// One value that fills a printf conversion: a number or a word.
struct Value {
  bool isNumber = true;
  long number = 0;
  std::string word;
};

// One expanded asset: a concrete name with the values that made it.
struct Asset {
  std::string kind;
  std::string where;
  std::string pattern;
  std::string name;
  std::vector<Value> values;
  int width = 0;
  int height = 0;
  std::string shape;
  std::map<std::string, std::string> params;
  int line = 0;

  // Numeric value of the i-th conversion, or `fallback` when there is none.
  long index(size_t i, long fallback = 0) const;
  std::string param(const std::string& key, const std::string& fallback = "") const;
  double paramNumber(const std::string& key, double fallback) const;
};

// One manifest line before expansion, kept for pattern lookups.
struct Entry {
  std::string kind;
  std::string where;
  std::string pattern;
  std::vector<std::vector<Value>> values;
  int line = 0;
};

struct Manifest {
  std::vector<Entry> entries;
  std::vector<Asset> assets;
  std::vector<std::string> errors;

  const Asset* find(const std::string& name) const;
  // True when a manifest line uses exactly this printf pattern.
  bool hasPattern(const std::string& pattern) const;
};

// Parses manifest text; problems are collected in Manifest::errors.
Manifest parseManifest(const std::string& text);
Manifest loadManifest(const std::string& path);

// Fills a printf pattern with values (only %d, %0Nd, %s and %% are known).
std::string formatPattern(const std::string& pattern, const std::vector<Value>& values,
                          std::string* error = nullptr);

// Counts the conversions of a pattern.
size_t countConversions(const std::string& pattern);

}  // namespace assetgen
