#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding.
// Binary-safe: NUL bytes survive the round trip.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

namespace engine {

std::string base64Encode(const Bytes& data);
std::string base64Encode(std::string_view data);

// Decodes text with or without padding; ASCII whitespace (line breaks in
// property-list <data>) is skipped. Any other character outside the alphabet,
// misplaced padding or a dangling single character makes it fail: nothing.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace engine
