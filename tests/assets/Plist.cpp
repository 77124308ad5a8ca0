/*
 * Turns an XML property list into a tree of PlistValue. readPlist() loads the document, finds the
 * first element under the plist node and hands it to convert(), which recurses through dicts and
 * arrays. Structural problems are noted through the shared error pointer while reading goes on,
 * whereas a number that does not parse throws and ends the whole read.
 */
#include "Plist.h"

#include <pugixml.hpp>

// The pointer leads into the map, so it holds only while this value lives and the entry stays. A
// value of another type has an empty map and gives null.
const PlistValue* PlistValue::get(const std::string& key) const {
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &it->second;
}

namespace {

PlistValue convert(const pugi::xml_node& node, std::string* error) {
  PlistValue v;
  std::string name = node.name();
  if (name == "string") {
    v.type = PlistValue::Type::String;
    v.text = node.child_value();
  } else if (name == "integer") {
    v.type = PlistValue::Type::Integer;
    // stoll, like stod below, throws on text without a leading number or out of range; readPlist()
    // catches that.
    v.integer = std::stoll(node.child_value());
  } else if (name == "real") {
    v.type = PlistValue::Type::Real;
    v.real = std::stod(node.child_value());
  } else if (name == "true" || name == "false") {
    v.type = PlistValue::Type::Bool;
    v.integer = name == "true";
  } else if (name == "dict") {
    v.type = PlistValue::Type::Dict;
    std::string key;
    bool haveKey = false;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string(child.name()) == "key") {
        if (haveKey && error) *error = "key '" + key + "' without a value";
        key = child.child_value();
        haveKey = true;
        continue;
      }
      if (!haveKey) {
        if (error) *error = "value without a key in a dict";
        continue;
      }
      // A repeated key is reported, yet the later value replaces the earlier one.
      if (v.dict.count(key) && error) *error = "key '" + key + "' twice";
      v.dict[key] = convert(child, error);
      haveKey = false;
    }
    if (haveKey && error) *error = "key '" + key + "' without a value";
  } else if (name == "array") {
    v.type = PlistValue::Type::Array;
    for (auto child : node.children())
      if (child.type() == pugi::node_element) v.array.push_back(convert(child, error));
  } else if (error) {
    *error = "unknown element <" + name + ">";
  }
  return v;
}

}  // namespace

PlistValue readPlist(const std::string& path, std::string* error) {
  pugi::xml_document doc;
  auto res = doc.load_file(path.c_str());
  if (!res) {
    if (error) *error = std::string("cannot parse: ") + res.description();
    return {};
  }
  auto root = doc.child("plist");
  auto first = root.first_child();
  while (first && first.type() != pugi::node_element) first = first.next_sibling();
  if (!root || !first) {
    if (error) *error = "no <plist> root value";
    return {};
  }
  try {
    return convert(first, error);
  } catch (const std::exception& e) {
    if (error) *error = std::string("bad number: ") + e.what();
    return {};
  }
}
