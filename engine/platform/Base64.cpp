/*
 * Converts bytes to Base64 text and back. Both public encoders hand their bytes to one private
 * routine, which turns each three bytes into four characters and pads the remainder. The decoder
 * works one character at a time, shifting six-bit values into a small accumulator and taking a
 * byte out whenever eight bits are ready. No state is kept between calls.
 */
#include "engine/platform/Base64.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the six-bit value, or -1 for a character outside the alphabet, '=' included; the decoder
// therefore handles '=' first.
int sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string encode(const unsigned char* p, size_t n) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left gives two characters and two pads: 'M' (77) splits into 19 and 16, so "TQ==".
  if (n - i == 1) {
    unsigned v = p[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (n - i == 2) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace

std::string base64Encode(const Bytes& data) { return encode(data.data(), data.size()); }

std::string base64Encode(std::string_view data) {
  return encode(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

std::optional<Bytes> base64Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  int symbols = 0;  // alphabet characters seen
  int padding = 0;
  for (unsigned char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after padding
    int v = sextet(c);
    if (v < 0) return std::nullopt;
    ++symbols;
    // At most six bits are pending before a character is added, so 16 bits hold all that matters
    // and the shift cannot overflow.
    acc = ((acc << 6) | static_cast<unsigned>(v)) & 0xFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
    }
  }
  int tail = symbols % 4;
  // A lone last character carries six bits, too few for a byte.
  if (tail == 1) return std::nullopt;
  if (padding > 0 && (padding > 2 || (symbols + padding) % 4 != 0)) return std::nullopt;
  // Leftover bits must be zero in canonical text; accept them anyway only if zero.
  if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace engine
