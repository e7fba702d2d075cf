// Helpers of the software device's tests: a viewport in pixels and vertex lists from corners.
#pragma once

#include <initializer_list>
#include <vector>

#include "device/SoftDevice.h"

namespace devicetest {

// A viewport that maps a vertex (x, y) to the pixel point (x, y).
inline dev::Viewport PixelViewport(uint32_t w, uint32_t h) {
  dev::Viewport pixels;
  pixels.width = w;
  pixels.height = h;
  pixels.clipX = 0.0f;
  pixels.clipY = 0.0f;
  pixels.clipWidth = static_cast<float>(w);
  pixels.clipHeight = -static_cast<float>(h);
  return pixels;
}

// Vertices from corners {x, y} or {x, y, u, v}.
inline std::vector<dev::Vertex> Corners(std::initializer_list<std::initializer_list<float>> corners) {
  std::vector<dev::Vertex> out;
  for (const auto& c : corners) {
    const float* f = c.begin();
    dev::Vertex v;
    v.x = f[0];
    v.y = f[1];
    if (c.size() >= 4) {
      v.u = f[2];
      v.v = f[3];
    }
    out.push_back(v);
  }
  return out;
}

}  // namespace devicetest
