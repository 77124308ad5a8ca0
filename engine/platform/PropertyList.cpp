/*
 * Converts between XML property lists and Value trees. Reading parses the text with pugixml, takes
 * the first element inside <plist> and descends recursively; a structural problem is thrown as an
 * exception, which the entry point turns into a log line and a null value. Writing walks the tree
 * in the same recursive way and picks the element for each value by its type. Strings that XML
 * cannot hold travel as base64 and come back as strings.
 */
#include "engine/platform/PropertyList.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/Base64.h"

namespace engine {
namespace {

// Deeper nesting than this is treated as a malformed file rather than
// risking the stack on hostile input.
constexpr int kMaxDepth = 200;

// Thrown from any depth of the readers and caught in parsePropertyList, so it does not reach
// callers. A type of its own keeps unrelated exceptions from being reported as bad input.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Declared ahead because readDict and readElement call each other.
Value readElement(const pugi::xml_node& node, int depth);

Value readInteger(const pugi::xml_node& node) {
  std::string text = node.text().get();
  // strtoll sets errno only on failure, so an old ERANGE would otherwise be taken for an overflow.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) throw Malformed("<integer> without a number");
  // Numbers outside the range of int become doubles: with a 32-bit int, 3000000000 is read as 3e9
  // instead of being cut off.
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return Value(std::strtod(text.c_str(), nullptr));
  return Value(static_cast<int>(v));
}

// Keys and values are siblings and must alternate. haveKey records that a key is waiting: a second
// key, a value without a key, or a key left at the end makes the file malformed. When a key occurs
// twice, the later value wins.
Value readDict(const pugi::xml_node& node, int depth) {
  ValueMap map;
  std::string key;
  bool haveKey = false;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    // Comments and stray text between elements are skipped.
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) == "key") {
      if (haveKey) throw Malformed("<key> \"" + key + "\" without a value");
      key = child.text().get();
      haveKey = true;
      continue;
    }
    if (!haveKey) throw Malformed(std::string("<") + child.name() + "> without a <key>");
    map[key] = readElement(child, depth + 1);
    haveKey = false;
  }
  if (haveKey) throw Malformed("<key> \"" + key + "\" without a value");
  return Value(std::move(map));
}

Value readElement(const pugi::xml_node& node, int depth) {
  // The root has depth 0, so elements down to depth 200 are accepted and the next level is
  // refused.
  if (depth > kMaxDepth) throw Malformed("nested too deeply");
  std::string name = node.name();
  if (name == "dict") return readDict(node, depth);
  if (name == "array") {
    ValueVector vec;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) vec.push_back(readElement(child, depth + 1));
    return Value(std::move(vec));
  }
  if (name == "string") return Value(std::string(node.text().get()));
  if (name == "integer") return readInteger(node);
  if (name == "real") return Value(std::strtod(node.text().get(), nullptr));
  if (name == "true") return Value(true);
  if (name == "false") return Value(false);
  if (name == "date") return Value(std::string(node.text().get()));
  if (name == "data") {
    auto bytes = base64Decode(node.text().get());
    if (!bytes) throw Malformed("<data> is not base64");
    // The decoded bytes are kept in a string, which is how text written as <data> by writeElement
    // returns as the same string.
    return Value(stringFromBytes(*bytes));
  }
  throw Malformed("unknown element <" + name + ">");
}

// Quotes are left alone because the result is only placed between tags, not inside attributes.
std::string escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Text that XML 1.0 cannot carry in an element (control characters other
// than tab, line feed and carriage return) goes out as <data>.
bool needsData(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  return false;
}

// Appends one value, indented by `indent` tabs, and recurses one level deeper for the contents of
// arrays and maps. A null value writes nothing.
void writeElement(std::ostringstream& out, const Value& v, int indent) {
  std::string pad(static_cast<size_t>(indent), '\t');
  switch (v.getType()) {
    case Value::Type::NONE:
      return;
    case Value::Type::BOOLEAN:
      out << pad << (v.asBool() ? "<true/>" : "<false/>") << '\n';
      return;
    case Value::Type::INTEGER:
      out << pad << "<integer>" << v.asInt() << "</integer>\n";
      return;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
      out << pad << "<real>" << v.asString() << "</real>\n";
      return;
    case Value::Type::STRING:
      if (needsData(v.asString()))
        out << pad << "<data>" << base64Encode(v.asString()) << "</data>\n";
      else
        out << pad << "<string>" << escape(v.asString()) << "</string>\n";
      return;
    case Value::Type::VECTOR:
      out << pad << "<array>\n";
      for (const auto& item : v.asValueVector()) writeElement(out, item, indent + 1);
      out << pad << "</array>\n";
      return;
    case Value::Type::MAP:
      out << pad << "<dict>\n";
      for (const auto& [key, item] : v.asValueMap()) {
        // The key must be dropped with its null value, since readDict rejects a key that has no
        // value after it.
        if (item.isNull()) continue;
        out << pad << "\t<key>" << escape(key) << "</key>\n";
        writeElement(out, item, indent + 1);
      }
      out << pad << "</dict>\n";
      return;
  }
}

}  // namespace

Value parsePropertyList(const std::string& text, const std::string& source) {
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps whitespace that is an element's only content, so "<string>
  // </string>" still reads as one space, while the indentation between elements is discarded.
  pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed) {
    logTag("plist", "%s is malformed: %s at byte %lld", source.c_str(), parsed.description(),
           static_cast<long long>(parsed.offset));
    return {};
  }
  pugi::xml_node plist = doc.child("plist");
  pugi::xml_node root;
  // A missing <plist> gives a null node, on which this loop simply runs zero times; the check
  // below then reports both cases.
  for (pugi::xml_node child = plist.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) {
      root = child;
      break;
    }
  if (!plist || !root) {
    logTag("plist", "%s is malformed: no <plist> root value", source.c_str());
    return {};
  }
  try {
    return readElement(root, 0);
  } catch (const Malformed& e) {
    logTag("plist", "%s is malformed: %s", source.c_str(), e.what());
    return {};
  }
}

// A null root produces an empty <plist>, which parsePropertyList reads back as null with a log
// line.
std::string propertyListText(const Value& root) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n";
  writeElement(out, root, 0);
  out << "</plist>\n";
  return out.str();
}

}  // namespace engine
