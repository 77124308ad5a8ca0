/*
 * Turns manifest text into a flat list of named assets. loadManifest reads the file and hands the
 * text to parseManifest, which splits each line into fields, expands its value lists into every
 * combination and lets formatPattern build one name per combination. Problems are gathered in
 * errors with their line number while parsing goes on, so a result can hold both assets and
 * errors, and callers need to look at both.
 */
#include "Manifest.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

long Asset::index(size_t i, long fallback) const {
  if (i >= values.size() || !values[i].isNumber) return fallback;
  return values[i].number;
}

// The fallback is for a missing key only; "key=" in the manifest yields an empty string.
std::string Asset::param(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

// A bare flag is stored as "1" and so reads as 1.0. Text that std::stod rejects, or a number out
// of range, gives the fallback.
double Asset::paramNumber(const std::string& key, double fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  try {
    return std::stod(it->second);
  } catch (...) {
    return fallback;
  }
}

// Returns the first match in manifest order, or null. The pointer refers into assets, so it holds
// only while that list is unchanged.
const Asset* Manifest::find(const std::string& name) const {
  for (const auto& a : assets)
    if (a.name == name) return &a;
  return nullptr;
}

bool Manifest::hasPattern(const std::string& pattern) const {
  for (const auto& e : entries)
    if (e.pattern == pattern) return true;
  return false;
}

// Counts each '%' except the "%%" pairs, which stand for a literal percent sign: "a%02d_%s%%"
// gives 2. The letter after it is checked later, by formatPattern.
size_t countConversions(const std::string& pattern) {
  size_t n = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    ++n;
  }
  return n;
}

// Fills the conversions from left to right: "a%02d_%s" with 7 and "en" gives "a07_en". On a bad
// conversion or value it sets error, if given, and returns the text built so far. Success does not
// clear error, so pass in an empty string.
std::string formatPattern(const std::string& pattern, const std::vector<Value>& values, std::string* error) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    std::string conversion = "%";
    while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
      conversion += pattern[j++];
    if (j >= pattern.size() || (pattern[j] != 'd' && pattern[j] != 's')) {
      if (error) *error = "unknown conversion in " + pattern;
      return out;
    }
    if (next >= values.size()) {
      if (error) *error = "too few values for " + pattern;
      return out;
    }
    const Value& v = values[next++];
    if (pattern[j] == 'd') {
      if (!v.isNumber) {
        if (error) *error = "word '" + v.word + "' for %d in " + pattern;
        return out;
      }
      char buf[64];
      // The number is a long, so "%02" becomes "%02ld".
      conversion += "ld";
      std::snprintf(buf, sizeof buf, conversion.c_str(), v.number);
      out += buf;
    } else {
      out += v.isNumber ? std::to_string(v.number) : v.word;
    }
    i = j;
  }
  if (next != values.size() && error) *error = "too many values for " + pattern;
  return out;
}

namespace {

// Succeeds only if the whole string is a number: "12a" fails, though out has then already been set
// to 12.
bool parseNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  size_t pos = 0;
  try {
    out = std::stol(s, &pos);
  } catch (...) {
    return false;
  }
  return pos == s.size();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// "0-9,63" -> 0..9, 63; "en,ja" -> words.
bool parseValueList(const std::string& s, std::vector<Value>& out) {
  for (const auto& item : split(s, ',')) {
    if (item.empty()) return false;
    long a, b;
    // The search starts at 1 so that a leading minus stays a sign: "-3-5" runs from -3 to 5. An
    // item like "a-b" is not a range and ends up as a word.
    auto dash = item.find('-', 1);
    if (dash != std::string::npos && parseNumber(item.substr(0, dash), a) &&
        parseNumber(item.substr(dash + 1), b)) {
      if (b < a) return false;
      for (long v = a; v <= b; ++v) out.push_back(Value{true, v, {}});
    } else if (parseNumber(item, a)) {
      out.push_back(Value{true, a, {}});
    } else {
      out.push_back(Value{false, 0, item});
    }
  }
  return true;
}

// Walks the lists depth first with the last one changing fastest: {1,2} and {a,b} give 1a, 1b, 2a,
// 2b. With no lists it yields one empty combination, so a plain name still makes one asset.
void expand(const std::vector<std::vector<Value>>& lists, size_t depth, std::vector<Value>& cur,
            std::vector<std::vector<Value>>& out) {
  if (depth == lists.size()) {
    out.push_back(cur);
    return;
  }
  for (const auto& v : lists[depth]) {
    cur.push_back(v);
    expand(lists, depth + 1, cur, out);
    cur.pop_back();
  }
}

}  // namespace

Manifest parseManifest(const std::string& text) {
  Manifest m;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // A comment starts at a '#' that begins a field, so "color=#rrggbb" stays.
    for (size_t at = 0; (at = raw.find('#', at)) != std::string::npos; ++at) {
      if (at == 0 || std::isspace(static_cast<unsigned char>(raw[at - 1]))) {
        raw.erase(at);
        break;
      }
    }
    std::istringstream fields(raw);
    std::vector<std::string> f;
    std::string w;
    while (fields >> w) f.push_back(w);
    if (f.empty()) continue;
    auto fail = [&](const std::string& why) {
      m.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
    };
    if (f.size() < 6) {
      fail("needs at least 6 fields");
      continue;
    }
    Entry e;
    e.kind = f[0];
    e.where = f[1];
    e.pattern = f[2];
    // Names with spaces write them as "\s" so that fields stay split by whitespace.
    for (size_t at; (at = e.pattern.find("\\s")) != std::string::npos;) e.pattern.replace(at, 2, " ");
    e.line = lineNo;
    if (f[3] != "-") {
      bool ok = true;
      for (const auto& list : split(f[3], ';')) {
        std::vector<Value> vals;
        if (!parseValueList(list, vals)) ok = false;
        e.values.push_back(std::move(vals));
      }
      if (!ok) {
        fail("bad value list '" + f[3] + "'");
        continue;
      }
    }
    if (e.values.size() != countConversions(e.pattern)) {
      fail("pattern " + e.pattern + " has " + std::to_string(countConversions(e.pattern)) +
           " conversions but " + std::to_string(e.values.size()) + " value lists");
      continue;
    }
    int width = 0, height = 0;
    if (f[4] != "-" && std::sscanf(f[4].c_str(), "%dx%d", &width, &height) != 2) {
      fail("bad size '" + f[4] + "'");
      continue;
    }
    std::map<std::string, std::string> params;
    // Fields from the seventh on are parameters, split at the first '=', so a value may contain
    // more of them. A repeated key keeps its last value.
    for (size_t i = 6; i < f.size(); ++i) {
      auto eq = f[i].find('=');
      if (eq == std::string::npos) {
        params[f[i]] = "1";
      } else {
        params[f[i].substr(0, eq)] = f[i].substr(eq + 1);
      }
    }
    std::vector<std::vector<Value>> combos;
    std::vector<Value> cur;
    expand(e.values, 0, cur, combos);
    for (auto& combo : combos) {
      Asset a;
      a.kind = e.kind;
      a.where = e.where;
      a.pattern = e.pattern;
      std::string err;
      a.name = formatPattern(e.pattern, combo, &err);
      if (!err.empty()) {
        fail(err);
        continue;
      }
      a.values = combo;
      a.width = width;
      a.height = height;
      a.shape = f[5];
      a.params = params;
      a.line = lineNo;
      m.assets.push_back(std::move(a));
    }
    // Must stay after the loop, since the move empties e, which the assets copy from.
    m.entries.push_back(std::move(e));
  }
  std::map<std::string, int> seen;
  for (const auto& a : m.assets) {
    // emplace keeps the first entry, so the error can name the earlier line. Both assets stay in
    // the list.
    auto [it, fresh] = seen.emplace(a.name, a.line);
    if (!fresh)
      m.errors.push_back("line " + std::to_string(a.line) + ": " + a.name + " already named on line " +
                         std::to_string(it->second));
  }
  return m;
}

// An unreadable file gives a manifest with one error and no assets; an empty file gives neither.
Manifest loadManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Manifest m;
    m.errors.push_back("cannot read " + path);
    return m;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseManifest(ss.str());
}

}  // namespace assetgen
