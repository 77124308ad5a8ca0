/*
 * Holds one value tagged by type_, with numbers in num_ and strings, vectors and maps in members
 * of their own. The const readers convert between types and fall back to zero, false or empty
 * instead of failing, while the mutable container readers replace a value of another type. Copies
 * are deep; a move leaves its source NONE.
 */
#include "engine/base/Value.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

const Value Value::Null;

namespace {

// Gives the const reader something to refer to when the value holds no vector.
const ValueVector& emptyVector() {
  static const ValueVector v;
  return v;
}

const ValueMap& emptyMap() {
  static const ValueMap m;
  return m;
}

// Converting an out-of-range double to int is undefined, so the limits are tested first; NaN would
// pass both tests and needs its own. 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
int clampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);  // truncates toward zero
}

template <typename T>
std::string shortestText(T v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Escapes only quotes and backslashes; line breaks and other characters pass through unchanged.
void quoteInto(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

Value::Value(bool v) : type_(Type::BOOLEAN) { num_.bool_ = v; }
Value::Value(int v) : type_(Type::INTEGER) { num_.int_ = v; }
Value::Value(float v) : type_(Type::FLOAT) { num_.float_ = v; }
Value::Value(double v) : type_(Type::DOUBLE) { num_.double_ = v; }
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
// A VECTOR value has a non-null vector_, and a MAP value a non-null map_; comparison and describe
// dereference them without a check.
Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: `other` may live inside this value's own container.
    Value copy(other);
    clear();
    moveFrom(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // As in copy assignment, `other` may be an element of this value's own container, which clear
    // destroys, so its contents are taken out first.
    Value taken(std::move(other));
    clear();
    moveFrom(taken);
  }
  return *this;
}

void Value::clear() {
  type_ = Type::NONE;
  num_.double_ = 0;
  string_.clear();
  vector_.reset();
  map_.reset();
}

// Expects a fresh value: a container that `other` lacks is not reset here.
void Value::copyFrom(const Value& other) {
  type_ = other.type_;
  num_ = other.num_;
  string_ = other.string_;
  if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
  if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

void Value::moveFrom(Value& other) noexcept {
  type_ = other.type_;
  num_ = other.num_;
  string_ = std::move(other.string_);
  vector_ = std::move(other.vector_);
  map_ = std::move(other.map_);
  // The moved-from containers are now null, so the tag must stop saying VECTOR or MAP.
  other.type_ = Type::NONE;
}

bool Value::isNumber() const {
  return type_ == Type::BOOLEAN || type_ == Type::INTEGER || type_ == Type::FLOAT || type_ == Type::DOUBLE;
}

bool Value::asBool() const {
  switch (type_) {
    case Type::BOOLEAN:
      return num_.bool_;
    case Type::INTEGER:
      return num_.int_ != 0;
    case Type::FLOAT:
      return num_.float_ != 0.0f;
    case Type::DOUBLE:
      return num_.double_ != 0.0;
    case Type::STRING:
      // Just these three texts are false; "0.0" and "FALSE" count as true.
      return !(string_.empty() || string_ == "0" || string_ == "false");
    default:
      return false;
  }
}

int Value::asInt() const {
  switch (type_) {
    case Type::BOOLEAN:
      return num_.bool_ ? 1 : 0;
    case Type::INTEGER:
      return num_.int_;
    case Type::FLOAT:
      return clampToInt(num_.float_);
    case Type::DOUBLE:
      return clampToInt(num_.double_);
    case Type::STRING: {
      errno = 0;
      // Reads leading digits only: "12abc" gives 12, "3.9" gives 3 and "abc" gives 0. Beyond long
      // long, strtoll returns its nearest limit, which the tests below clamp to int.
      long long v = std::strtoll(string_.c_str(), nullptr, 10);
      if (v > INT_MAX) return INT_MAX;
      if (v < INT_MIN) return INT_MIN;
      return static_cast<int>(v);
    }
    default:
      return 0;
  }
}

double Value::asDouble() const {
  switch (type_) {
    case Type::BOOLEAN:
      return num_.bool_ ? 1.0 : 0.0;
    case Type::INTEGER:
      return num_.int_;
    case Type::FLOAT:
      return num_.float_;
    case Type::DOUBLE:
      return num_.double_;
    case Type::STRING:
      return std::strtod(string_.c_str(), nullptr);
    default:
      return 0.0;
  }
}

float Value::asFloat() const {
  if (type_ == Type::FLOAT) return num_.float_;
  // Large integers lose precision: 16777217 becomes 16777216.
  return static_cast<float>(asDouble());
}

std::string Value::asString() const {
  switch (type_) {
    case Type::BOOLEAN:
      return num_.bool_ ? "true" : "false";
    case Type::INTEGER:
      return std::to_string(num_.int_);
    case Type::FLOAT:
      return shortestText(num_.float_);
    case Type::DOUBLE:
      return shortestText(num_.double_);
    case Type::STRING:
      return string_;
    default:
      return {};
  }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : emptyVector(); }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : emptyMap(); }

// Asking for a mutable vector turns any other type into an empty one and discards the old
// contents, so a NONE value can be filled directly.
ValueVector& Value::asValueVector() {
  if (type_ != Type::VECTOR) *this = Value(ValueVector{});
  return *vector_;
}

ValueMap& Value::asValueMap() {
  if (type_ != Type::MAP) *this = Value(ValueMap{});
  return *map_;
}

// Types must match before contents are compared: integer 1 and double 1.0 are unequal.
bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::NONE:
      return true;
    case Type::BOOLEAN:
      return num_.bool_ == other.num_.bool_;
    case Type::INTEGER:
      return num_.int_ == other.num_.int_;
    case Type::FLOAT:
      return num_.float_ == other.num_.float_;
    case Type::DOUBLE:
      return num_.double_ == other.num_.double_;
    case Type::STRING:
      return string_ == other.string_;
    case Type::VECTOR:
      return *vector_ == *other.vector_;
    case Type::MAP:
      return *map_ == *other.map_;
  }
  return false;
}

// Strings are quoted and numbers are not, so the text "1" can be told from the number 1, also
// inside nested containers.
std::string Value::describe() const {
  std::string out;
  switch (type_) {
    case Type::NONE:
      return "null";
    case Type::STRING:
      quoteInto(out, string_);
      return out;
    case Type::VECTOR: {
      out += '[';
      bool first = true;
      for (const auto& v : *vector_) {
        if (!first) out += ", ";
        first = false;
        out += v.describe();
      }
      out += ']';
      return out;
    }
    case Type::MAP: {
      out += '{';
      bool first = true;
      for (const auto& [k, v] : *map_) {
        if (!first) out += ", ";
        first = false;
        quoteInto(out, k);
        out += ": ";
        out += v.describe();
      }
      out += '}';
      return out;
    }
    default:
      return asString();
  }
}

// The result refers into `map`, or to Value::Null for an absent key, so it must not outlive the
// map's entry. An absent key and a stored null look alike.
const Value& valueForKey(const ValueMap& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? Value::Null : it->second;
}

}  // namespace engine
