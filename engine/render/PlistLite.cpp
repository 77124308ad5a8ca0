/*
 * Turns an XML property list into a tree of Node values and answers typed lookups on it. readFile
 * and readText differ only in how pugixml gets its input; both hand the document to fromDocument,
 * which checks it and passes the first element under the plist root to the recursive parse. The
 * lookups take a fallback, so callers need not test for a missing key first.
 */
#include "engine/render/PlistLite.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::plist {

namespace {

// Text is copied into the Node, so the tree outlives the pugixml document. An unknown element
// comes back as kNone instead of failing the whole read.
Node parse(const pugi::xml_node& x) {
  Node n;
  const char* name = x.name();
  if (!std::strcmp(name, "string")) {
    n.type = Node::Type::kString;
    n.text = x.child_value();
  } else if (!std::strcmp(name, "integer")) {
    n.type = Node::Type::kInteger;
    n.number = std::strtod(x.child_value(), nullptr);
  } else if (!std::strcmp(name, "real")) {
    n.type = Node::Type::kReal;
    n.number = std::strtod(x.child_value(), nullptr);
  } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
    n.type = Node::Type::kBool;
    n.boolean = name[0] == 't';
  } else if (!std::strcmp(name, "array")) {
    n.type = Node::Type::kArray;
    for (pugi::xml_node c = x.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) n.items.push_back(parse(c));
  } else if (!std::strcmp(name, "dict")) {
    n.type = Node::Type::kDict;
    std::string key;
    // A value is stored only if a key came before it, and each key is used once. Of two keys in a
    // row the later counts, a key with no value is dropped, and a repeated key keeps its last
    // value.
    bool haveKey = false;
    for (pugi::xml_node c = x.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (!std::strcmp(c.name(), "key")) {
        key = c.child_value();
        haveKey = true;
      } else if (haveKey) {
        n.dict[key] = parse(c);
        haveKey = false;
      }
    }
  }
  return n;
}

Node fromDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& ok, const std::string& name) {
  if (!ok) {
    log("plist: cannot read \"%s\" (%s)", name.c_str(), ok.description());
    return Node();
  }
  pugi::xml_node root = doc.child("plist");
  if (!root) {
    log("plist: \"%s\" is not a property list", name.c_str());
    return Node();
  }
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return parse(c);
  return Node();
}

}  // namespace

const Node* Node::find(const std::string& key) const {
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &it->second;
}

double Node::num(const std::string& key, double fallback) const {
  const Node* n = find(key);
  if (!n) return fallback;
  if (n->type == Type::kInteger || n->type == Type::kReal) return n->number;
  if (n->type == Type::kString) {
    char* end = nullptr;
    double v = std::strtod(n->text.c_str(), &end);
    // strtod leaves end at the start when it finds no number, so "abc" gives the fallback, while
    // "12px" gives 12.
    if (end != n->text.c_str()) return v;
  }
  if (n->type == Type::kBool) return n->boolean ? 1 : 0;
  return fallback;
}

std::string Node::str(const std::string& key, const std::string& fallback) const {
  const Node* n = find(key);
  return n && n->type == Type::kString ? n->text : fallback;
}

// Strings are not interpreted here: a string holding "true" gives the fallback, unlike a true
// element or a non-zero number.
bool Node::flag(const std::string& key, bool fallback) const {
  const Node* n = find(key);
  if (!n) return fallback;
  if (n->type == Type::kBool) return n->boolean;
  if (n->type == Type::kInteger || n->type == Type::kReal) return n->number != 0;
  return fallback;
}

Node readFile(const std::string& path) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_file(path.c_str());
  return fromDocument(doc, ok, path);
}

Node readText(const std::string& xml, const std::string& nameForLog) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  return fromDocument(doc, ok, nameForLog);
}

}  // namespace engine::plist
