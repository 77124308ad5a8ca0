/*
 * Checks Base64 in both directions with known pairs, binary round trips, lenient input and
 * malformed input. Decoding gives an optional: malformed text has no value, while empty text
 * decodes to an empty result.
 */
#include <gtest/gtest.h>

#include "engine/platform/Base64.h"

namespace engine {
namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
  const std::pair<std::string, std::string> table[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& [plain, coded] : table) {
    EXPECT_EQ(base64Encode(plain), coded) << plain;
    auto back = base64Decode(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(stringFromBytes(*back), plain);
  }
}

TEST(Base64Test, RoundTripsBinaryWithNulBytesAtEveryLength) {
  Bytes data;
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>((i * 37) % 256));
  data[0] = 0;
  data[150] = 0;
  // Lengths run from 0 to 294. As 7 leaves 1 when divided by 3, they pass through all three
  // padding cases.
  for (size_t n = 0; n <= data.size(); n += 7) {
    Bytes part(data.begin(), data.begin() + static_cast<long>(n));
    auto back = base64Decode(base64Encode(part));
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, part) << n;
  }
}

TEST(Base64Test, SkipsWhitespaceAndAcceptsMissingPadding) {
  EXPECT_EQ(stringFromBytes(*base64Decode("Zm9v\nYmE=\r\n")), "fooba");
  EXPECT_EQ(stringFromBytes(*base64Decode("Zm9vYg")), "foob");
}

TEST(Base64Test, RefusesMalformedText) {
  // "Zh==" has valid characters and padding, but its unused low bits are not zero, unlike in
  // "Zg==".
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg=a", "Zg===", "=Zg", "Zh=="})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace engine
