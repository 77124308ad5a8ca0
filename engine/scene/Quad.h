#pragma once
// What drawing nodes hand to a renderer: textured, coloured quads and the
// blend function to composite them with. Backend-neutral (no GL headers);
// blend factors use OpenGL's numbering, which every backend understands.

#include <cstdint>

namespace engine {

struct QuadVertex {
  float x, y, z;       // node space (the renderer applies the node's transform)
  uint8_t r, g, b, a;  // tint and opacity, straight alpha
  float u, v;          // texture coordinates, v = 0 at the texture's top row
};

// Corners in the order top-left, bottom-left, top-right, bottom-right.
struct Quad {
  QuadVertex tl, bl, tr, br;
};

struct BlendFunc {
  // Factor values as OpenGL numbers them.
  static constexpr unsigned ZERO = 0;
  static constexpr unsigned ONE = 1;
  static constexpr unsigned SRC_ALPHA = 0x0302;
  static constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
  static constexpr unsigned DST_COLOR = 0x0306;

  unsigned src = SRC_ALPHA;
  unsigned dst = ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // source alpha, one minus source alpha (the default)
  static const BlendFunc ADDITIVE;                 // source alpha, one: glows brighten what is below
  static const BlendFunc DISABLE;                  // one, zero: replaces what is below
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::SRC_ALPHA,
                                                              BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFunc::ONE, BlendFunc::ZERO};

}  // namespace engine
