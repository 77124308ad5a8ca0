#pragma once
// Reads the bound framebuffer back into a Bitmap (top row first).

#include "engine/platform/Bitmap.h"

namespace engine::gl {

Bitmap readPixels(int x, int y, int width, int height);

}  // namespace engine::gl
