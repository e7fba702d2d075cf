// The software 3-D device: triangle lists drawn into 16-bit memory surfaces, the same on
// every backend.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "device/D3DSurface16.h"

namespace dev {

// Four components 0..1: red, green, blue, alpha.
struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The 32-byte pre-lit vertex of a triangle list. The colour and specular words are carried
// but not used: a triangle's colour comes from the current material.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t reserved = 0;
  uint32_t colour = 0;
  uint32_t specular = 0;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(Vertex) == 32, "the vertex lists are handed over as 32-byte records");

// A 4 x 4 matrix for row vectors: a point (x, y, z, 1) is multiplied on the left, so the
// translation sits in the last row. m[r][c] is the element of row r + 1, column c + 1.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// Where the transformed points land: (x, y, z, w) goes to the pixel point
// (left + (x / w - clipX) x width / clipWidth, top + (clipY - y / w) x height / clipHeight),
// so the clip square's top-left corner is the viewport's. Depth is not kept: the device has
// no depth buffer, and drawing order decides what covers what.
struct Viewport {
  int32_t left = 0;
  int32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float clipX = -1.0f;
  float clipY = 1.0f;
  float clipWidth = 2.0f;
  float clipHeight = 2.0f;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

enum class TransformKind { kWorld, kView, kProjection };
// Only flat shading and modulated textures are drawn; the others are refused.
enum class ShadeMode { kFlat, kGouraud };
enum class TextureBlend { kModulate, kDecal };

// A material's colours. Only the diffuse colour reaches the pixels (clamped to 0..1): flat,
// or multiplying the texel of a textured triangle. Ambient and specular are kept, not used.
struct Material {
  Colour ambient;
  Colour diffuse;
  Colour specular;
};

// A texture format the device offers: bits per texel and the flags of texfmt.
namespace texfmt {
constexpr uint32_t kRgb = 0x01;
constexpr uint32_t kPalette4 = 0x02;
constexpr uint32_t kPalette8 = 0x04;
constexpr uint32_t kAlphaPixels = 0x08;
constexpr uint32_t kAlphaOnly = 0x10;
}  // namespace texfmt

struct TextureFormat {
  uint32_t bitCount = 0;
  uint32_t flags = 0;
  friend bool operator==(const TextureFormat&, const TextureFormat&) = default;
};

// What a texture was made as. Whatever the format, the texels are kept in RGB565, as the
// bitmap reader delivers them; a palette format records its palette's capability (4 or 8 bits).
struct TextureInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  TextureFormat format;
  uint32_t paletteBits = 0;
};

// What the device reports of itself: a software device, which textures with transparency.
struct Caps {
  bool hardware = false;
  bool textureTransparency = true;
};

// The calls a test can make fail (FailCall); each then answers as refused.
enum class Call {
  kCreate,
  kSetViewport,
  kSetTransform,
  kSetRenderState,
  kCreateMaterial,
  kCreateTexture,
  kSetMaterial,
  kSetTexture,
  kBeginScene,
  kEndScene,
  kDraw,
  kCount
};

// What the draws did, for tests and benchmarks.
struct DrawStats {
  uint64_t triangles = 0;  // rasterised (front-facing, inside the guard band)
  uint64_t culled = 0;     // counter-clockwise on screen, or of no area
  uint64_t refused = 0;    // a corner not finite, behind the eye or far outside the surface
  uint64_t pixels = 0;     // written
};

// Materials and textures are named by handles from 1; 0 names none. A handle is never
// given out twice, so a stale one is refused rather than drawing something else.
class SoftDevice {
 public:
  SoftDevice();
  ~SoftDevice();
  SoftDevice(const SoftDevice&) = delete;
  SoftDevice& operator=(const SoftDevice&) = delete;

  // --- Start-up -------------------------------------------------------------------------------
  // Draws into target from now on, keeping a reference to it until destroyed: false unless
  // the surface has pixels and describes itself as 16-bit 0xF800, 0x07E0, 0x001F.
  bool Create(D3DSurface16& target);
  bool IsCreated() const { return target_ != nullptr; }
  const Caps& caps() const { return caps_; }
  // The formats in the order the device lists them.
  std::span<const TextureFormat> TextureFormats() const { return formats_; }

  // --- State ----------------------------------------------------------------------------------
  // False for an empty viewport or a clip rectangle of no width or height.
  bool SetViewport(const Viewport& viewport);
  bool SetTransform(TransformKind kind, const Matrix& matrix);
  bool SetShadeMode(ShadeMode mode);
  bool SetTextureBlend(TextureBlend blend);
  // The material triangles are drawn in; an unknown handle is refused, 0 draws nothing.
  bool SetMaterial(uint32_t handle);
  // The texture of the following triangles; 0 for none; an unknown handle is refused.
  bool SetTexture(uint32_t handle);

  // --- Materials and textures -----------------------------------------------------------------
  // The new material's handle, or 0.
  uint32_t CreateMaterial(const Material& material);
  bool ReleaseMaterial(uint32_t handle);
  const Material* FindMaterial(uint32_t handle) const;
  // A texture of width x height RGB565 texels, top row first (v = 0 is the top), in one of
  // the listed formats; paletteBits must be 4 or 8 for a palette format and 0 otherwise.
  // The new texture's handle, or 0.
  uint32_t CreateTexture(uint32_t width, uint32_t height, std::span<const uint16_t> texels, uint32_t formatIndex,
                         uint32_t paletteBits);
  bool ReleaseTexture(uint32_t handle);
  const TextureInfo* FindTexture(uint32_t handle) const;

  // --- Drawing --------------------------------------------------------------------------------
  bool BeginScene();
  // Closes the scene even when refused.
  bool EndScene();
  bool InScene() const { return inScene_; }
  // A triangle list (count a multiple of 3) inside a scene, in the current material and
  // texture. Clockwise triangles on screen are drawn, counter-clockwise ones culled; every
  // triangle is cut to the viewport and the surface. Pixels whose centres lie inside are
  // written, and those on an edge only when it is a top or left edge, so triangles that
  // share an edge write each pixel once. False while the target is lost or locked.
  bool DrawTriangles(const Vertex* vertices, size_t count);

  // --- Tests ----------------------------------------------------------------------------------
  void FailCall(Call call, bool fail = true) { failing_.set(static_cast<size_t>(call), fail); }
  const DrawStats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 private:
  struct Texture {
    TextureInfo info;
    std::vector<uint16_t> texels;
  };
  // Things named by handles: slot i holds handle i + 1, and a released slot stays empty.
  template <typename T>
  class HandleTable {
   public:
    // The new handle, or 0 when no handle is left.
    uint32_t Add(T value) {
      if (slots_.size() >= UINT32_MAX - 1) return 0;
      slots_.emplace_back(std::move(value));
      return static_cast<uint32_t>(slots_.size());
    }
    bool Release(uint32_t handle) {
      if (Find(handle) == nullptr) return false;
      slots_[handle - 1].reset();
      return true;
    }
    const T* Find(uint32_t handle) const {
      if (handle == 0 || handle > slots_.size() || !slots_[handle - 1]) return nullptr;
      return &*slots_[handle - 1];
    }

   private:
    std::vector<std::optional<T>> slots_;
  };

  bool Fails(Call call) const { return failing_.test(static_cast<size_t>(call)); }
  void UpdateCombined();

  Caps caps_;
  std::vector<TextureFormat> formats_;
  std::bitset<static_cast<size_t>(Call::kCount)> failing_;
  D3DSurface16* target_ = nullptr;
  bool hasViewport_ = false;
  Viewport viewport_;
  std::array<Matrix, 3> transforms_;
  Matrix combined_;
  bool combinedStale_ = false;
  ShadeMode shadeMode_ = ShadeMode::kFlat;
  TextureBlend textureBlend_ = TextureBlend::kModulate;
  uint32_t material_ = 0;
  uint32_t texture_ = 0;
  bool inScene_ = false;
  HandleTable<Material> materials_;
  HandleTable<Texture> textures_;
  DrawStats stats_;
};

// Packs a colour of components 0..1 into RGB565: each channel clamped, scaled to its range
// (31, 63, 31) and rounded half up. A component that is not a number counts as 0.
uint16_t PackColour(const Colour& colour);

}  // namespace dev
