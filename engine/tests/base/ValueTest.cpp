/*
 * Checks the Value variant type: scalar conversions, container access, copy, move, assignment,
 * equality and text form. A table of named rows feeds one parameterized test that calls the scalar
 * getters, and separate tests cover containers and lookups. Containers hold Values themselves, so
 * a test chains accessors to reach a leaf; the mutable accessors can change the type of the object
 * they are called on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Value.h"

namespace engine {
namespace {

// One table row: a value and what the getters should give for it. The name becomes part of the
// gtest case name, so it must be unique and made of letters, digits and underscores.
struct Conversion {
  const char* name;
  Value value;
  int asInt;
  std::string asString;
  bool asBool;
  double asDouble;
};
// gtest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class ValueConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversionTest, ConvertsToEveryScalarType) {
  const Conversion& c = GetParam();
  EXPECT_EQ(c.value.asInt(), c.asInt);
  EXPECT_EQ(c.value.asString(), c.asString);
  EXPECT_EQ(c.value.asBool(), c.asBool);
  EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
}

// Text is read as a leading number: "  12abc" gives 12. Its truth does not follow that number:
// "abc" reads as 0 yet is true. 99999999999 clamps to INT_MAX as an int but stays whole as a
// double.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversionTest,
    ::testing::Values(
        Conversion{"null", Value(), 0, "", false, 0.0}, Conversion{"int", Value(42), 42, "42", true, 42.0},
        Conversion{"negative_int", Value(-7), -7, "-7", true, -7.0},
        Conversion{"zero", Value(0), 0, "0", false, 0.0},
        Conversion{"text_integer", Value("3"), 3, "3", true, 3.0},
        Conversion{"text_with_blanks_and_tail", Value("  12abc"), 12, "  12abc", true, 12.0},
        Conversion{"text_not_a_number", Value("abc"), 0, "abc", true, 0.0},
        Conversion{"text_zero_is_false", Value("0"), 0, "0", false, 0.0},
        Conversion{"text_false", Value("false"), 0, "false", false, 0.0},
        Conversion{"empty_text", Value(""), 0, "", false, 0.0},
        Conversion{"text_too_big_clamps", Value("99999999999"), INT_MAX, "99999999999", true, 99999999999.0},
        Conversion{"double_truncates", Value(3.9), 3, "3.9", true, 3.9},
        Conversion{"negative_double_truncates_toward_zero", Value(-3.9), -3, "-3.9", true, -3.9},
        Conversion{"double_too_big_clamps", Value(1e20), INT_MAX, "1e+20", true, 1e20},
        Conversion{"float_shortest_text", Value(0.1f), 0, "0.1", true, static_cast<double>(0.1f)},
        Conversion{"true", Value(true), 1, "true", true, 1.0},
        Conversion{"false", Value(false), 0, "false", false, 0.0},
        Conversion{"vector", Value(ValueVector{Value(1)}), 0, "", false, 0.0},
        Conversion{"map", Value(ValueMap{{"a", Value(1)}}), 0, "", false, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueTest, CopiesNestedContainersDeeply) {
  ValueMap inner{{"n", Value(1)}};
  Value original(ValueMap{{"list", Value(ValueVector{Value(inner), Value("x")})}});
  Value copy = original;
  // Writes at the deepest level; a container shared at any level would change the original's 1
  // too.
  copy.asValueMap()["list"].asValueVector()[0].asValueMap()["n"] = 2;

  EXPECT_EQ(original.asValueMap().at("list").asValueVector()[0].asValueMap().at("n").asInt(), 1);
  EXPECT_EQ(copy.asValueMap().at("list").asValueVector()[0].asValueMap().at("n").asInt(), 2);
  EXPECT_NE(original, copy);
}

TEST(ValueTest, AssigningAValueFromInsideItselfKeepsTheChild) {
  Value v(ValueMap{{"child", Value(ValueVector{Value(5)})}});
  // The right side lives in the map this assignment discards, so the child must be taken over
  // before that map is destroyed.
  v = v.asValueMap().at("child");
  ASSERT_EQ(v.getType(), Value::Type::VECTOR);
  EXPECT_EQ(v.asValueVector().at(0).asInt(), 5);
}

TEST(ValueTest, MovedFromValueIsNull) {
  Value a("text");
  Value b = std::move(a);
  EXPECT_TRUE(a.isNull());  // NOLINT(bugprone-use-after-move): documented state
  EXPECT_EQ(b.asString(), "text");
}

TEST(ValueTest, ConstContainerAccessOnOtherTypesIsEmptyAndMutableAccessConverts) {
  const Value text("abc");
  EXPECT_TRUE(text.asValueMap().empty());
  EXPECT_TRUE(text.asValueVector().empty());

  Value v(3);
  // The mutable accessor turns the int 3 into a map, dropping the number.
  v.asValueMap()["k"] = "x";
  EXPECT_EQ(v.getType(), Value::Type::MAP);
  EXPECT_EQ(v.asValueMap().at("k").asString(), "x");
}

TEST(ValueTest, EqualityComparesTypesThenContents) {
  EXPECT_EQ(Value(1), Value(1));
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_EQ(Value(ValueVector{Value(true), Value()}), Value(ValueVector{Value(true), Value()}));
  EXPECT_EQ(Value(), Value::Null);
}

TEST(ValueTest, LookupWithoutInsertingGivesNull) {
  ValueMap m{{"a", Value(1)}};
  EXPECT_EQ(valueForKey(m, "a").asInt(), 1);
  // operator[] would add "b" here and make the size 2.
  EXPECT_TRUE(valueForKey(m, "b").isNull());
  EXPECT_EQ(m.size(), 1u);
}

TEST(ValueTest, DescribeShowsStructure) {
  Value v(ValueMap{{"a", Value(ValueVector{Value(1), Value("q\"")})}, {"b", Value()}});
  EXPECT_EQ(v.describe(), R"({"a": [1, "q\""], "b": null})");
}

}  // namespace
}  // namespace engine
