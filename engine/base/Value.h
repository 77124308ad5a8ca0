#pragma once
// A dynamically typed value: what property lists, user defaults and string
// tables hold.
//
//   engine::ValueMap table = engine::readPropertyListMap(path);
//   int rival = table["l_12"].asInt();      // "3" or <integer>3 both give 3
//   std::string text = table["key"].asString();  // numbers become text
//
// A Value owns its contents; copying a vector or map copies it deeply.
// Conversions never fail: a value that cannot be read as the asked type
// gives that type's empty value (0, false, "", empty container).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key, so that writing a map out and walking it are deterministic.
using ValueMap = std::map<std::string, Value>;

class Value {
 public:
  enum class Type {
    NONE,
    BOOLEAN,
    INTEGER,
    FLOAT,
    DOUBLE,
    STRING,
    VECTOR,
    MAP,
  };

  // The shared null value, returned where a lookup finds nothing.
  static const Value Null;

  Value() = default;
  explicit Value(bool v);
  explicit Value(int v);
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(const char* v);
  explicit Value(std::string v);
  explicit Value(ValueVector v);
  explicit Value(ValueMap v);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Value& operator=(bool v) { return *this = Value(v); }
  Value& operator=(int v) { return *this = Value(v); }
  Value& operator=(float v) { return *this = Value(v); }
  Value& operator=(double v) { return *this = Value(v); }
  Value& operator=(const char* v) { return *this = Value(v); }
  Value& operator=(std::string v) { return *this = Value(std::move(v)); }
  Value& operator=(ValueVector v) { return *this = Value(std::move(v)); }
  Value& operator=(ValueMap v) { return *this = Value(std::move(v)); }

  Type getType() const { return type_; }
  bool isNull() const { return type_ == Type::NONE; }
  // True for BOOLEAN, INTEGER, FLOAT and DOUBLE.
  bool isNumber() const;

  // Conversions. Text is read as a number the way strtol/strtod read it
  // (leading blanks skipped, trailing text ignored, no number gives 0);
  // out-of-range numbers are clamped to int's range; reals are truncated
  // toward zero. Text is true unless it is "", "0" or "false".
  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  // Numbers become their shortest exact decimal text ("3", "0.5", "1e+20"),
  // booleans "true"/"false"; null, vectors and maps give "".
  std::string asString() const;

  // The contents of a vector or map value. The const forms give an empty
  // container for any other type. The non-const forms first turn a value of
  // another type into an empty container of the asked type, so that
  // `v.asValueMap()["k"] = x` always works.
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;
  ValueVector& asValueVector();
  ValueMap& asValueMap();

  // Deep equality; an INTEGER and a DOUBLE of the same number are not equal
  // (types are compared first).
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // A short description for logs and test failures, e.g. {"a": 1, "b": [true]}.
  std::string describe() const;

 private:
  void clear();
  void copyFrom(const Value& other);
  void moveFrom(Value& other) noexcept;

  Type type_ = Type::NONE;
  union {
    bool bool_;
    int int_;
    float float_;
    double double_;
  } num_{};
  std::string string_;
  std::unique_ptr<ValueVector> vector_;
  std::unique_ptr<ValueMap> map_;
};

// Looks a key up without inserting: the value, or Value::Null.
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace engine
