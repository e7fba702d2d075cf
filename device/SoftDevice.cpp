// The software 3-D device: triangle lists drawn into 16-bit memory surfaces, the same on
// every backend.
#include "device/SoftDevice.h"

#include <algorithm>
#include <cmath>

namespace dev {

namespace {

// Corners are snapped to 1/256 of a pixel, and edges are tested in integers on that grid, so
// shared edges and the fill rule are exact.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = int64_t{1} << kSubpixelBits;
constexpr int64_t kHalfPixel = kSubpixel / 2;
// Corners further than this from the surface's origin (in pixels) refuse their triangle, so
// that every edge product fits in 64 bits.
constexpr float kGuardBand = static_cast<float>(1 << 20);

// The formats the device lists, in this order: a palette format for bitmaps of 8 bits or
// fewer, then RGB ones from 16 bits up.
constexpr TextureFormat kFormats[] = {
    {8, texfmt::kPalette8},
    {16, texfmt::kRgb},
    {24, texfmt::kRgb},
    {32, texfmt::kRgb},
};

// A corner on the subpixel grid, with its texture coordinates.
struct Corner {
  int64_t x = 0;
  int64_t y = 0;
  float u = 0.0f;
  float v = 0.0f;
};

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The floor of a value whose floor fits 64 bits, as std::floor gives it, without the library
// call the corners and texel runs made for every one.
int64_t FloorToInt(double value) {
  const auto truncated = static_cast<int64_t>(value);
  return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
}

float Clamp01(float c) { return c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f; }

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  return out;
}

// The three edges of a clockwise triangle as integer functions of the pixel centre: each is
// 0 on its edge and positive inside. The bias makes a point on an edge count only for a top
// edge (horizontal, the triangle below it) or a left edge (running up the screen).
struct Edges {
  int64_t stepX[3];
  int64_t stepY[3];
  int64_t atOrigin[3];  // at the centre of pixel (0, 0)
  int64_t bias[3];

  Edges(const Corner (&c)[3]) {
    for (int i = 0; i < 3; ++i) {
      const Corner& a = c[(i + 1) % 3];
      const Corner& b = c[(i + 2) % 3];
      const int64_t dx = b.x - a.x;
      const int64_t dy = b.y - a.y;
      stepX[i] = -dy * kSubpixel;
      stepY[i] = dx * kSubpixel;
      atOrigin[i] = dx * (kHalfPixel - a.y) - dy * (kHalfPixel - a.x);
      const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
      bias[i] = topLeft ? 0 : 1;
    }
  }
};

// The texel of a coordinate along a side of the given size, wrapping: the nearest texel,
// whose centres lie at (i + 0.5) / size.
inline uint32_t WrapTexel(double coordinate, uint32_t size) {
  const double scaled = coordinate * size;
  if (!(scaled > -1e15 && scaled < 1e15)) return 0;  // not a number, or too far to matter
  int64_t i = static_cast<int64_t>(scaled);
  if (static_cast<double>(i) > scaled) --i;  // rounded down, not toward zero
  if (static_cast<uint64_t>(i) < size) return static_cast<uint32_t>(i);
  i %= static_cast<int64_t>(size);
  if (i < 0) i += size;
  return static_cast<uint32_t>(i);
}

// The texel x diffuse products, one table per channel, for one draw.
struct Modulation {
  uint16_t red[32];
  uint16_t green[64];
  uint16_t blue[32];

  explicit Modulation(const Colour& diffuse) {
    const float r = Clamp01(diffuse.r), g = Clamp01(diffuse.g), b = Clamp01(diffuse.b);
    for (int i = 0; i < 32; ++i) {
      red[i] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(i) * r + 0.5f) << 11);
      blue[i] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(i) * b + 0.5f));
    }
    for (int i = 0; i < 64; ++i) green[i] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(i) * g + 0.5f) << 5);
  }
  uint16_t operator()(uint16_t texel) const { return red[texel >> 11] | green[(texel >> 5) & 0x3F] | blue[texel & 0x1F]; }
};

// What a triangle's pixels take: one colour, or the modulated texel.
struct Fill {
  uint16_t flat = 0;
  const uint16_t* texels = nullptr;
  uint32_t texWidth = 0;
  uint32_t texHeight = 0;
  const Modulation* modulation = nullptr;  // null: the texels as they are

  uint16_t Shade(uint16_t texel) const { return modulation == nullptr ? texel : (*modulation)(texel); }
};

// A coordinate in texels with 16 fraction bits, and its step, while both are small enough to
// step a whole row in integers.
constexpr double kFixedOne = 65536.0;
constexpr double kLargestFixedStart = 1e9;
constexpr double kLargestFixedStep = 1e6;

bool FixedFits(double start, double step) {
  return start > -kLargestFixedStart && start < kLargestFixedStart && step > -kLargestFixedStep &&
         step < kLargestFixedStep;
}

// The start moved into [0, size) by whole turns of the texture, in fixed point.
int64_t FixedStart(double start, uint32_t size) {
  const auto turns = static_cast<double>(FloorToInt(start / size));
  return FloorToInt((start - turns * size) * kFixedOne);
}

inline uint32_t WrapIndex(int64_t i, uint32_t size) {
  if ((size & (size - 1)) == 0) return static_cast<uint32_t>(i & (size - 1));
  i %= static_cast<int64_t>(size);
  return static_cast<uint32_t>(i < 0 ? i + size : i);
}

// Writes n texels along a row whose texture coordinates start at (u, v) and step by
// (stepU, stepV) a pixel.
void TexelSpan(uint16_t* out, int64_t n, double u, double v, double stepU, double stepV, const Fill& fill) {
  const uint32_t w = fill.texWidth, h = fill.texHeight;
  const double su = u * w, sv = v * h, du = stepU * w, dv = stepV * h;
  if (!FixedFits(su, du) || !FixedFits(sv, dv)) {
    // Far-off coordinates: each texel found on its own.
    for (int64_t i = 0; i < n; ++i, u += stepU, v += stepV)
      out[i] = fill.Shade(fill.texels[static_cast<size_t>(WrapTexel(v, h)) * w + WrapTexel(u, w)]);
    return;
  }
  int64_t fu = FixedStart(su, w), fv = FixedStart(sv, h);
  const int64_t stepFu = FloorToInt(du * kFixedOne + 0.5);
  const int64_t stepFv = FloorToInt(dv * kFixedOne + 0.5);
  for (int64_t i = 0; i < n; ++i, fu += stepFu, fv += stepFv) {
    out[i] = fill.Shade(fill.texels[static_cast<size_t>(WrapIndex(fv >> 16, h)) * w + WrapIndex(fu >> 16, w)]);
  }
}

// Writes the pixels of a clockwise triangle of positive area inside the scissor rectangle
// [x0, x1) x [y0, y1); returns how many. Each row's run of pixels is found from the three
// edge functions in integers, so the run holds exactly the pixels the fill rule takes.
template <bool kTextured>
uint64_t Rasterise(const plat::PixelView& view, const Corner (&c)[3], int64_t area, const Fill& fill, int32_t x0,
                   int32_t y0, int32_t x1, int32_t y1) {
  const int64_t minX = std::min({c[0].x, c[1].x, c[2].x});
  const int64_t maxX = std::max({c[0].x, c[1].x, c[2].x});
  const int64_t minY = std::min({c[0].y, c[1].y, c[2].y});
  const int64_t maxY = std::max({c[0].y, c[1].y, c[2].y});
  // The pixels whose centres can lie inside.
  const int64_t left = std::max<int64_t>(x0, -FloorDiv(-(minX - kHalfPixel), kSubpixel));
  const int64_t right = std::min<int64_t>(x1 - 1, FloorDiv(maxX - kHalfPixel, kSubpixel));
  const int64_t top = std::max<int64_t>(y0, -FloorDiv(-(minY - kHalfPixel), kSubpixel));
  const int64_t bottom = std::min<int64_t>(y1 - 1, FloorDiv(maxY - kHalfPixel, kSubpixel));
  if (left > right || top > bottom) return 0;

  const Edges edges(c);
  // Texture coordinates are the corners' weighted by the edge functions over the area: at a
  // run's first pixel from the edge values, then a constant step along the row.
  const double inverseArea = 1.0 / static_cast<double>(area);
  double stepU = 0.0, stepV = 0.0;
  if constexpr (kTextured) {
    for (int i = 0; i < 3; ++i) {
      stepU += static_cast<double>(edges.stepX[i]) * c[i].u;
      stepV += static_cast<double>(edges.stepX[i]) * c[i].v;
    }
    stepU *= inverseArea;
    stepV *= inverseArea;
  }
  uint64_t written = 0;
  for (int64_t py = top; py <= bottom; ++py) {
    // The edge values at the row's first candidate pixel, less their bias: a pixel is taken
    // where all three are at least 0.
    int64_t e[3];
    int64_t from = left, to = right;
    for (int i = 0; i < 3 && from <= to; ++i) {
      e[i] = edges.atOrigin[i] + edges.stepY[i] * py + edges.stepX[i] * left - edges.bias[i];
      const int64_t step = edges.stepX[i];
      if (step > 0) {
        from = std::max(from, left - FloorDiv(e[i], step));  // left + ceil(-e / step)
      } else if (step < 0) {
        to = std::min(to, left + FloorDiv(e[i], -step));
      } else if (e[i] < 0) {
        from = to + 1;
      }
    }
    if (from > to) continue;
    uint16_t* row = view.row(static_cast<int32_t>(py));
    written += static_cast<uint64_t>(to - from + 1);
    if constexpr (!kTextured) {
      std::fill(row + from, row + to + 1, fill.flat);
    } else {
      double u = 0.0, v = 0.0;
      for (int i = 0; i < 3; ++i) {
        const double weight = static_cast<double>(e[i] + edges.bias[i] + edges.stepX[i] * (from - left)) * inverseArea;
        u += weight * c[i].u;
        v += weight * c[i].v;
      }
      TexelSpan(row + from, to - from + 1, u, v, stepU, stepV, fill);
    }
  }
  return written;
}

}  // namespace

uint16_t PackColour(const Colour& colour) {
  const int r = static_cast<int>(Clamp01(colour.r) * 31.0f + 0.5f);
  const int g = static_cast<int>(Clamp01(colour.g) * 63.0f + 0.5f);
  const int b = static_cast<int>(Clamp01(colour.b) * 31.0f + 0.5f);
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

SoftDevice::SoftDevice() : formats_(std::begin(kFormats), std::end(kFormats)) {}

SoftDevice::~SoftDevice() {
  if (target_ != nullptr) target_->Release();
}

bool SoftDevice::Create(D3DSurface16& target) {
  if (Fails(Call::kCreate) || target_ != nullptr) return false;
  D3DSurfaceDesc desc;
  if (!target.Lock(ddlock::kWait, desc)) return false;
  const bool usable = desc.pixels != nullptr && desc.bitCount == 16 && desc.redMask == 0xF800 &&
                      desc.greenMask == 0x07E0 && desc.blueMask == 0x001F;
  target.Unlock();
  if (!usable) return false;
  target.AddRef();
  target_ = &target;
  return true;
}

bool SoftDevice::SetViewport(const Viewport& viewport) {
  if (Fails(Call::kSetViewport) || !IsCreated()) return false;
  if (viewport.width == 0 || viewport.height == 0 || !(viewport.clipWidth != 0.0f) ||
      !(viewport.clipHeight != 0.0f))
    return false;
  viewport_ = viewport;
  hasViewport_ = true;
  return true;
}

bool SoftDevice::SetTransform(TransformKind kind, const Matrix& matrix) {
  if (Fails(Call::kSetTransform) || !IsCreated()) return false;
  transforms_[static_cast<size_t>(kind)] = matrix;
  combinedStale_ = true;
  return true;
}

void SoftDevice::UpdateCombined() {
  if (!combinedStale_) return;
  combined_ = Multiply(Multiply(transforms_[0], transforms_[1]), transforms_[2]);
  combinedStale_ = false;
}

bool SoftDevice::SetShadeMode(ShadeMode mode) {
  if (Fails(Call::kSetRenderState) || !IsCreated() || mode != ShadeMode::kFlat) return false;
  shadeMode_ = mode;
  return true;
}

bool SoftDevice::SetTextureBlend(TextureBlend blend) {
  if (Fails(Call::kSetRenderState) || !IsCreated() || blend != TextureBlend::kModulate) return false;
  textureBlend_ = blend;
  return true;
}

bool SoftDevice::SetMaterial(uint32_t handle) {
  if (Fails(Call::kSetMaterial) || !IsCreated() || (handle != 0 && FindMaterial(handle) == nullptr)) return false;
  material_ = handle;
  return true;
}

bool SoftDevice::SetTexture(uint32_t handle) {
  if (Fails(Call::kSetTexture) || !IsCreated() || (handle != 0 && FindTexture(handle) == nullptr)) return false;
  texture_ = handle;
  return true;
}

uint32_t SoftDevice::CreateMaterial(const Material& material) {
  if (Fails(Call::kCreateMaterial) || !IsCreated()) return 0;
  return materials_.Add(material);
}

bool SoftDevice::ReleaseMaterial(uint32_t handle) {
  if (!materials_.Release(handle)) return false;
  if (material_ == handle) material_ = 0;
  return true;
}

const Material* SoftDevice::FindMaterial(uint32_t handle) const { return materials_.Find(handle); }

uint32_t SoftDevice::CreateTexture(uint32_t width, uint32_t height, std::span<const uint16_t> texels,
                                   uint32_t formatIndex, uint32_t paletteBits) {
  if (Fails(Call::kCreateTexture) || !IsCreated() || formatIndex >= formats_.size()) return 0;
  if (width == 0 || height == 0 || texels.size() / width < height) return 0;
  const TextureFormat& format = formats_[formatIndex];
  const bool palette = (format.flags & (texfmt::kPalette4 | texfmt::kPalette8)) != 0;
  if (palette ? (paletteBits != 4 && paletteBits != 8) : paletteBits != 0) return 0;
  Texture texture;
  texture.info = {width, height, format, paletteBits};
  texture.texels.assign(texels.begin(), texels.begin() + static_cast<std::ptrdiff_t>(size_t{width} * height));
  return textures_.Add(std::move(texture));
}

bool SoftDevice::ReleaseTexture(uint32_t handle) {
  if (!textures_.Release(handle)) return false;
  if (texture_ == handle) texture_ = 0;
  return true;
}

const TextureInfo* SoftDevice::FindTexture(uint32_t handle) const {
  const Texture* texture = textures_.Find(handle);
  return texture != nullptr ? &texture->info : nullptr;
}

bool SoftDevice::BeginScene() {
  if (Fails(Call::kBeginScene) || !IsCreated() || inScene_) return false;
  inScene_ = true;
  return true;
}

bool SoftDevice::EndScene() {
  if (!inScene_) return false;
  // A refused end still closes the scene, so that the next frame can begin one.
  inScene_ = false;
  return !Fails(Call::kEndScene);
}

bool SoftDevice::DrawTriangles(const Vertex* vertices, size_t count) {
  if (Fails(Call::kDraw) || !inScene_ || !hasViewport_ || count % 3 != 0 || (count != 0 && vertices == nullptr))
    return false;
  if (target_->IsLost() || target_->IsLocked()) return false;
  const Material* material = FindMaterial(material_);
  if (material == nullptr || count == 0) return true;
  const plat::PixelView view = target_->view();

  Fill fill;
  std::optional<Modulation> modulation;
  if (texture_ != 0) {
    const Texture& texture = *textures_.Find(texture_);
    fill.texels = texture.texels.data();
    fill.texWidth = texture.info.width;
    fill.texHeight = texture.info.height;
    // White leaves every texel as it is; textured materials are white by day.
    const Colour& d = material->diffuse;
    if (!(Clamp01(d.r) == 1.0f && Clamp01(d.g) == 1.0f && Clamp01(d.b) == 1.0f)) {
      modulation.emplace(d);
      fill.modulation = &*modulation;
    }
  } else {
    fill.flat = PackColour(material->diffuse);
  }

  // The scissor: the viewport within the surface.
  const int32_t x0 = std::max(0, viewport_.left);
  const int32_t y0 = std::max(0, viewport_.top);
  const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(view.width, int64_t{viewport_.left} + viewport_.width));
  const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(view.height, int64_t{viewport_.top} + viewport_.height));

  UpdateCombined();
  const auto& m = combined_.m;
  const float scaleX = static_cast<float>(viewport_.width) / viewport_.clipWidth;
  const float scaleY = static_cast<float>(viewport_.height) / viewport_.clipHeight;
  for (size_t t = 0; t < count; t += 3) {
    Corner corners[3];
    bool usable = true;
    for (int i = 0; i < 3; ++i) {
      const Vertex& p = vertices[t + static_cast<size_t>(i)];
      const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
      const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
      const float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
      const float sx = static_cast<float>(viewport_.left) + (x / w - viewport_.clipX) * scaleX;
      const float sy = static_cast<float>(viewport_.top) + (viewport_.clipY - y / w) * scaleY;
      // Written so that a value that is not a number fails too.
      usable = w > 0.0f && sx > -kGuardBand && sx < kGuardBand && sy > -kGuardBand && sy < kGuardBand;
      if (!usable) break;
      corners[i] = {FloorToInt(static_cast<double>(sx) * kSubpixel + 0.5),
                    FloorToInt(static_cast<double>(sy) * kSubpixel + 0.5), p.u, p.v};
    }
    if (!usable) {
      ++stats_.refused;
      continue;
    }
    // Twice the signed area; positive when the corners run clockwise on the screen (y down).
    const int64_t area = (corners[1].x - corners[0].x) * (corners[2].y - corners[0].y) -
                         (corners[1].y - corners[0].y) * (corners[2].x - corners[0].x);
    if (area <= 0) {
      ++stats_.culled;
      continue;
    }
    ++stats_.triangles;
    stats_.pixels += fill.texels != nullptr ? Rasterise<true>(view, corners, area, fill, x0, y0, x1, y1)
                                            : Rasterise<false>(view, corners, area, fill, x0, y0, x1, y1);
  }
  return true;
}

}  // namespace dev
