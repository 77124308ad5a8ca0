#pragma once
// A small reader for the XML property lists the drawing code loads (frame
// lists and particle systems). Internal to engine/render.

#include <map>
#include <string>
#include <vector>

namespace engine::plist {

struct Node {
  enum class Type { kNone, kString, kInteger, kReal, kBool, kArray, kDict };
  Type type = Type::kNone;
  std::string text;
  double number = 0;
  bool boolean = false;
  std::vector<Node> items;
  std::map<std::string, Node> dict;

  bool isDict() const { return type == Type::kDict; }
  const Node* find(const std::string& key) const;
  // Number of an integer, real or numeric string; `fallback` otherwise.
  double num(const std::string& key, double fallback) const;
  std::string str(const std::string& key, const std::string& fallback = "") const;
  bool flag(const std::string& key, bool fallback) const;
};

// The root object; kNone (and a log line) when the file is missing or not a plist.
Node readFile(const std::string& path);
Node readText(const std::string& xml, const std::string& nameForLog = "text");

}  // namespace engine::plist
