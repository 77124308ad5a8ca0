#pragma once
// Raw bytes: file contents, HTTP bodies, encoded images, base64 payloads.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesFromString(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string stringFromBytes(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace engine
